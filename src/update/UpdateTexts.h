#pragma once

#include <QString>

namespace tesvane::update::texts {

inline const QString withdrawn = QStringLiteral("开发者已经撤走了更新资源文件。");
inline const QString upToDate = QStringLiteral("当前版本已经是最新版本");
inline const QString question = QStringLiteral("远程有更新文件，是否更新?");
inline const QString questionCaption = QStringLiteral("更新提示");
inline const QString succeeded = QStringLiteral("升级成功,将关闭程序");
inline const QString noBaseUrl = QStringLiteral("未设置更新服务器地址（update/base-url），无法检查更新。");
inline const QString noPublicKey = QStringLiteral("未设置更新公钥（update/public-key），无法校验更新列表。");
inline const QString badPublicKey = QStringLiteral("更新公钥（update/public-key）无效，无法校验更新列表。");
inline const QString noSignature = QStringLiteral("更新列表没有签名，已拒绝更新。");
inline const QString badSignature = QStringLiteral("更新列表签名无效，已拒绝更新。");
inline const QString packageManaged = QStringLiteral("本程序由软件包安装，请用软件包管理器更新。");
inline const QString busy = QStringLiteral("正在下载更新，请稍候。");

inline QString progress(int total, int done)
{
    return QStringLiteral("总共需更新文件数:%1,已更新文件数:%2").arg(total).arg(done);
}
inline QString folderError(const QString &folder)
{
    return QStringLiteral("无法创建更新文件夹：%1").arg(folder);
}
inline QString listWriteError(const QString &detail)
{
    return QStringLiteral("无法保存更新列表：%1").arg(detail);
}
inline QString unsafeName(const QString &name)
{
    return QStringLiteral("更新列表中的文件名不安全，已跳过：%1").arg(name);
}
inline QString noHash(const QString &name)
{
    return QStringLiteral("更新列表没有给出文件的校验值，已跳过：%1").arg(name);
}
inline QString hashMismatch(const QString &name)
{
    return QStringLiteral("文件校验失败，已删除：%1").arg(name);
}
inline QString badDate(const QString &name)
{
    return QStringLiteral("更新列表中的日期无效，已跳过：%1").arg(name);
}
inline QString downloadFailed(const QString &name, const QString &detail)
{
    return QStringLiteral("下载失败：%1（%2）").arg(name, detail);
}
inline QString mainFileFailed(const QString &name)
{
    return QStringLiteral("主程序文件未能更新，本次更新已停止：%1").arg(name);
}

} // namespace tesvane::update::texts
