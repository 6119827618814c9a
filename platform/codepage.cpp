#include "platform/codepage.h"
#include "platform/qtext.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr const char *kCodec = "windows-31j";

} // namespace

// Opening a converter costs far more than decoding a line, so each thread keeps one; its
// state is reset before every use, which makes it a fresh one.
QString ToQString(std::string_view bytes)
{
    thread_local QStringDecoder decoder(kCodec);
    decoder.resetState();
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

AnsiString ToAnsi(const QString &text)
{
    thread_local QStringEncoder encoder(kCodec);
    encoder.resetState();
    const QByteArray out = encoder.encode(text);
    return AnsiString(out.constData(), static_cast<size_t>(out.size()));
}

AnsiString AnsiFromUtf8(std::string_view utf8)
{
    return ToAnsi(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

bool IsValidCharCp932(std::string_view ch)
{
    QStringDecoder decoder(kCodec);
    const QString s = decoder.decode(QByteArrayView(ch.data(), static_cast<qsizetype>(ch.size())));
    if (decoder.hasError())
        return false;
    const QList<uint> ucs = s.toUcs4();
    // Undefined bytes decode to U+001A; only the byte 0x1A itself really is that.
    return ucs.size() == 1 && (ucs.front() != 0x1A || ch == "\x1a");
}

AnsiString UpperCaseCharCp932(std::string_view ch)
{
    AnsiString original(ch);
    if (!IsValidCharCp932(ch))
        return original;
    const QString decoded = ToQString(ch);
    const QList<uint> ucs = decoded.toUcs4();
    const char32_t upper = QChar::toUpper(ucs.front());
    if (upper == ucs.front())
        return original;
    QStringEncoder encoder(kCodec);
    const QByteArray out = encoder.encode(QString::fromUcs4(&upper, 1));
    if (encoder.hasError() || out.isEmpty())
        return original;
    // The character must survive the round trip, or the code page cannot hold it.
    const AnsiString encoded(out.constData(), static_cast<size_t>(out.size()));
    if (ToQString(encoded).toUcs4() != QList<uint>{static_cast<uint>(upper)})
        return original;
    return encoded;
}
