#pragma once

#include <QString>

namespace tesvane::update::texts {

inline const QString withdrawn = QStringLiteral("开发者已经撤走了更新资源文件。");
inline const QString upToDate = QStringLiteral("当前版本已经是最新版本");
inline const QString question = QStringLiteral("远程有更新文件，是否更新?");
inline const QString questionCaption = QStringLiteral("更新提示");
inline const QString succeeded = QStringLiteral("升级成功,将关闭程序");
inline const QString noPublicKey = QStringLiteral("未设置更新公钥（update/public-key），无法校验更新列表。");
inline const QString badPublicKey = QStringLiteral("更新公钥（update/public-key）无效，无法校验更新列表。");
inline const QString noSignature = QStringLiteral("更新列表没有签名，已拒绝更新。");
inline const QString badSignature = QStringLiteral("更新列表签名无效，已拒绝更新。");
inline const QString packageManaged = QStringLiteral("本程序由软件包安装，请用软件包管理器更新。");
inline const QString busy = QStringLiteral("正在下载更新，请稍候。");

// No update server is set: where the user sets one.
inline QString noServer(const QString &settingsFile)
{
    if (settingsFile.isEmpty())
        return QStringLiteral("尚未设置更新服务器，无法检查更新。请在程序的设置文件中填写更新服务器的网址。");
    return QStringLiteral("尚未设置更新服务器，无法检查更新。请在设置文件“%1”中填写更新服务器的网址。")
        .arg(settingsFile);
}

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
inline QString badDate(const QString &name)
{
    return QStringLiteral("更新列表中的日期无效，已跳过：%1").arg(name);
}

// Why a file stopped an update.
namespace reasons {
inline const QString unsafeName = QStringLiteral("文件名不安全");
inline const QString noHash = QStringLiteral("更新列表没有给出校验值");
inline const QString hashMismatch = QStringLiteral("文件校验失败");
inline const QString noMainFile = QStringLiteral("更新列表没有主程序文件");
inline const QString noFolder = QStringLiteral("无法在更新文件夹中创建子文件夹");
inline const QString notCleaned = QStringLiteral("无法清空更新文件夹");
inline const QString cancelled = QStringLiteral("下载已中止");
inline QString downloadFailed(const QString &detail)
{
    return QStringLiteral("下载失败：%1").arg(detail);
}
} // namespace reasons

// The last word of an update that could not be completed.
inline QString stopped(const QString &name, const QString &reason)
{
    return QStringLiteral("更新未完成，未安装任何文件。%1：%2").arg(name, reason);
}

} // namespace tesvane::update::texts
