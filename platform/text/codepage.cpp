#include "platform/text/codepage.h"
#include "platform/text/drawntext.h"
#include "platform/text/qtext.h"

#include <QList>
#include <algorithm>
#include <array>
#include <vector>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr const char *kCodec = "windows-31j";

// The one character each code (one byte when its second is 0) decodes to on its own, or 0
// when it decodes to none or to several. One decoding of all of them, each followed by a
// NUL (never a trail byte), costs a fraction of a decoder call per code; should the NULs
// ever not cut it into one piece per code, each code is decoded alone.
std::vector<char16_t> DecodeEach(const std::vector<std::array<char, 2>> &codes)
{
    QByteArray all;
    all.reserve(static_cast<qsizetype>(3 * codes.size()));
    for (const std::array<char, 2> &c : codes) {
        all.append(c[0]);
        if (c[1] != 0)
            all.append(c[1]);
        all.append('\0');
    }
    QStringDecoder decoder(kCodec, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(all);
    std::vector<char16_t> single;
    single.reserve(codes.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QChar(0)) {
            single.push_back(i - from == 1 ? text[from].unicode() : 0);
            from = i + 1;
        }
    }
    if (single.size() == codes.size() && from == text.size())
        return single;
    single.clear();
    for (const std::array<char, 2> &c : codes) {
        QStringDecoder alone(kCodec, QStringConverter::Flag::Stateless);
        const QString s = alone.decode(QByteArrayView(c.data(), c[1] == 0 ? 1 : 2));
        single.push_back(s.size() == 1 ? s.front().unicode() : 0);
    }
    return single;
}

// Every code the code page may have above ASCII: the single bytes that lead nothing, then
// every lead byte with every trail byte.
std::vector<std::array<char, 2>> Candidates()
{
    std::vector<std::array<char, 2>> candidates;
    for (int b = 0x80; b <= 0xFF; ++b) {
        if (!IsLeadByte(static_cast<unsigned char>(b)))
            candidates.push_back({static_cast<char>(b), 0});
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(static_cast<unsigned char>(lead)))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail != 0x7F)
                candidates.push_back({static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
    return candidates;
}

// What each code decodes to, made once from the code page's own decoder: a single byte at
// [byte], a two-byte code at [lead << 8 | trail]; kNotCp932 where the code page has none.
class ForwardTable
{
public:
    ForwardTable() : candidates_(Candidates()), decoded_(DecodeEach(candidates_))
    {
        // ASCII is itself, as Windows has it; the converter's table for the code page
        // swaps 0x1A, 0x1C and 0x7F among themselves, which these controls need not follow.
        for (int b = 0; b < 0x80; ++b)
            table_[static_cast<std::size_t>(b)] = static_cast<char16_t>(b);
        for (std::size_t i = 0; i < candidates_.size(); ++i) {
            const char16_t u = decoded_[i];
            // U+001A and U+FFFD are what undefined bytes decode to.
            if (u == 0 || u == 0x1A || u == 0xFFFD)
                continue;
            const auto first = static_cast<unsigned char>(candidates_[i][0]);
            const auto second = static_cast<unsigned char>(candidates_[i][1]);
            table_[second == 0 ? first : (std::size_t{first} << 8 | second)] = u;
        }
    }

    char16_t Of(unsigned char first, unsigned char second) const
    {
        return table_[second == 0 ? first : (std::size_t{first} << 8 | second)];
    }
    const char16_t *Table() const { return table_.data(); }
    const std::vector<std::array<char, 2>> &Codes() const { return candidates_; }
    const std::vector<char16_t> &Decoded() const { return decoded_; }

private:
    std::vector<std::array<char, 2>> candidates_;
    std::vector<char16_t> decoded_;
    std::vector<char16_t> table_ = std::vector<char16_t>(0x10000, kNotCp932);
};

const ForwardTable &Forward()
{
    static const ForwardTable table;
    return table;
}

// Unicode to code page 932 for the characters above ASCII, made once from the code page's
// own decoder (which characters it has) and encoder (which of several codes it prefers).
class ReverseTable
{
public:
    ReverseTable()
    {
        const std::vector<std::array<char, 2>> &candidates = Forward().Codes();
        const std::vector<char16_t> &decoded = Forward().Decoded();
        // Each character takes its first code; the few with several codes are noted with
        // all of theirs, in order, for the encoder to choose among.
        std::vector<std::pair<char16_t, std::array<char, 2>>> several;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const char16_t u = decoded[i];
            // U+001A and U+FFFD are what undefined bytes decode to.
            if (u < 0x80 || u == 0x1A || u == 0xFFFD)
                continue;
            if (length_[u] == 0) {
                Set(u, candidates[i]);
                continue;
            }
            if (std::none_of(several.begin(), several.end(),
                             [u](const auto &entry) { return entry.first == u; }))
                several.emplace_back(u, std::array<char, 2>{bytes_[2 * u], bytes_[2 * u + 1]});
            several.emplace_back(u, candidates[i]);
        }
        // Where several codes give the character, the encoder's own choice wins.
        std::stable_sort(several.begin(), several.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        QStringEncoder encoder(kCodec, QStringConverter::Flag::Stateless);
        for (std::size_t i = 0; i < several.size(); ++i) {
            const char16_t u = several[i].first;
            if (i > 0 && several[i - 1].first == u)
                continue; // already chosen with the first of its entries
            const QByteArray out = encoder.encode(QString(QChar(u)));
            for (std::size_t j = i; j < several.size() && several[j].first == u; ++j) {
                const std::array<char, 2> &c = several[j].second;
                if (out == QByteArray(c.data(), c[1] == 0 ? 1 : 2))
                    Set(u, c);
            }
        }
    }

    std::string_view Of(char32_t cp) const
    {
        if (cp >= 0x10000)
            return {};
        return std::string_view(bytes_.data() + 2 * cp, length_[cp]);
    }

private:
    void Set(char16_t u, std::array<char, 2> code)
    {
        bytes_[2 * u] = code[0];
        bytes_[2 * u + 1] = code[1];
        length_[u] = code[1] == 0 ? 1 : 2;
    }

    std::vector<char> bytes_ = std::vector<char>(2 * 0x10000);
    std::vector<unsigned char> length_ = std::vector<unsigned char>(0x10000);
};

} // namespace

char16_t DecodeCharCp932(unsigned char first, unsigned char second)
{
    return Forward().Of(first, second);
}

const char16_t *Cp932DecodeTable()
{
    return Forward().Table();
}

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

namespace {

QString Drawn(std::string_view bytes, References references)
{
    // Every byte gives at most one UTF-16 unit: a character beyond the BMP, two units, is a
    // reference of at least eight bytes.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar *out = text.data();
    ForEachDrawnChar(bytes, references, [&out](const DrawnChar &c) {
        if (c.character < 0x10000) {
            *out++ = QChar(static_cast<char16_t>(c.character));
        } else {
            *out++ = QChar(QChar::highSurrogate(c.character));
            *out++ = QChar(QChar::lowSurrogate(c.character));
        }
    });
    text.truncate(static_cast<qsizetype>(out - text.constData()));
    return text;
}

} // namespace

QString ToDisplayQString(std::string_view bytes)
{
    return Drawn(bytes, References::Drawn);
}

QString ToCopiedQString(std::string_view bytes)
{
    return Drawn(bytes, References::Kept);
}

DisplayMap::DisplayMap(std::string_view bytes)
{
    byteOf_.reserve(bytes.size() + 1);
    positionOf_.reserve(bytes.size() + 1);
    ForEachDrawnChar(bytes, References::Drawn, [this](const DrawnChar &c) {
        const int position = static_cast<int>(byteOf_.size());
        positionOf_.insert(positionOf_.end(), c.length, position);
        byteOf_.insert(byteOf_.end(), c.character < 0x10000 ? 1 : 2, c.byte);
    });
    positionOf_.push_back(static_cast<int>(byteOf_.size()));
    byteOf_.push_back(bytes.size());
}

int DisplayMap::PositionOfByte(std::size_t byte) const
{
    return positionOf_[std::min(byte, positionOf_.size() - 1)];
}

std::size_t DisplayMap::ByteOfPosition(int position) const
{
    if (position < 0)
        return 0;
    return byteOf_[std::min(static_cast<std::size_t>(position), byteOf_.size() - 1)];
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
    // Most codes are characters without a case, known from the table without the
    // converters, which cost far more to open than to use: a table of every code's upper
    // case asks this once a code.
    const auto byte = [&ch](size_t i) { return static_cast<unsigned char>(ch[i]); };
    if (ch.size() == 1 || (ch.size() == 2 && byte(1) != 0)) {
        const char16_t known = Forward().Of(byte(0), ch.size() == 2 ? byte(1) : 0);
        if (known != kNotCp932 && QChar::toUpper(char32_t{known}) == char32_t{known})
            return original;
    }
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
