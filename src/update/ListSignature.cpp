#include "ListSignature.h"

#include <openssl/evp.h>

#include <memory>

namespace tesvane::update {

namespace {

constexpr int keySize = 32;
constexpr int signatureSize = 64;

std::optional<QByteArray> strictBase64(const QByteArray &text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

} // namespace

bool isPublicKeyText(const QString &publicKeyBase64)
{
    const auto key = strictBase64(publicKeyBase64.toLatin1());
    return key && key->size() == keySize;
}

SignatureCheck checkListSignature(const QByteArray &list, const QByteArray &signatureBase64,
                                  const QString &publicKeyBase64)
{
    const auto key = strictBase64(publicKeyBase64.toLatin1());
    if (!key || key->size() != keySize)
        return SignatureCheck::BadKey;
    const auto signature = strictBase64(signatureBase64);
    if (!signature || signature->size() != signatureSize)
        return SignatureCheck::BadSignature;

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char *>(key->constData()),
                                    keySize),
        &EVP_PKEY_free);
    if (!pkey)
        return SignatureCheck::BadKey;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                   &EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return SignatureCheck::BadSignature;
    const int verified = EVP_DigestVerify(
        context.get(), reinterpret_cast<const unsigned char *>(signature->constData()),
        signature->size(), reinterpret_cast<const unsigned char *>(list.constData()),
        list.size());
    return verified == 1 ? SignatureCheck::Valid : SignatureCheck::BadSignature;
}

} // namespace tesvane::update
