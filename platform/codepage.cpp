#include "platform/codepage.h"
#include "platform/qtext.h"

#include <QList>
#include <array>
#include <vector>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr const char *kCodec = "windows-31j";

// Unicode to code page 932 for the characters above ASCII, made once from the code page's
// own decoder (which characters it has) and encoder (which of several codes it prefers).
class ReverseTable
{
public:
    ReverseTable()
    {
        QStringDecoder decoder(kCodec, QStringConverter::Flag::Stateless);
        std::vector<std::vector<std::array<char, 2>>> codes(0x10000);
        const auto tryBytes = [&](std::array<char, 2> bytes, int n) {
            const QString s = decoder.decode(QByteArrayView(bytes.data(), n));
            if (s.size() != 1)
                return;
            const char16_t u = s.front().unicode();
            // U+001A and U+FFFD are what undefined bytes decode to.
            if (u < 0x80 || u == 0x1A || u == 0xFFFD)
                return;
            if (n == 1)
                bytes[1] = 0;
            codes[u].push_back(bytes);
        };
        for (int b = 0x80; b <= 0xFF; ++b) {
            if (!IsLeadByte(static_cast<unsigned char>(b)))
                tryBytes({static_cast<char>(b), 0}, 1);
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLeadByte(static_cast<unsigned char>(lead)))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail != 0x7F)
                    tryBytes({static_cast<char>(lead), static_cast<char>(trail)}, 2);
            }
        }
        QStringEncoder encoder(kCodec, QStringConverter::Flag::Stateless);
        for (std::size_t u = 0; u < codes.size(); ++u) {
            if (codes[u].empty())
                continue;
            const QByteArray out = encoder.encode(QString(QChar(static_cast<char16_t>(u))));
            std::array<char, 2> chosen = codes[u].front();
            for (const std::array<char, 2> &c : codes[u]) {
                const qsizetype n = c[1] == 0 ? 1 : 2;
                if (out == QByteArray(c.data(), n))
                    chosen = c;
            }
            bytes_[2 * u] = chosen[0];
            bytes_[2 * u + 1] = chosen[1];
            length_[u] = chosen[1] == 0 ? 1 : 2;
        }
    }

    std::string_view Of(char32_t cp) const
    {
        if (cp >= 0x10000)
            return {};
        return std::string_view(bytes_.data() + 2 * cp, length_[cp]);
    }

private:
    std::vector<char> bytes_ = std::vector<char>(2 * 0x10000);
    std::vector<unsigned char> length_ = std::vector<unsigned char>(0x10000);
};

} // namespace

std::string_view Cp932OfUnicode(char32_t cp)
{
    if (cp < 0x80) {
        static const std::array<char, 0x80> ascii = [] {
            std::array<char, 0x80> a{};
            for (int i = 0; i < 0x80; ++i)
                a[static_cast<std::size_t>(i)] = static_cast<char>(i);
            return a;
        }();
        return std::string_view(ascii.data() + cp, 1);
    }
    static const ReverseTable table;
    return table.Of(cp);
}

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
