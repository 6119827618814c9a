// How well AA lines line up in the AA view: a corpus of AA lines of our own is drawn by the
// real main window into an image, and each line's drawn width is measured from the ink of
// a mark character put at both of its ends, never from the advances the layout reports.
// The drawn width is compared with the sum of the reference widths at 12 px.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "aalib/aalibrary.h"
#include "bench/benchapp.h"
#include "bench/ratioreporter.h"
#include "mainwindow/Unit1.h"
#include "platform/text/codepage.h"
#include "platform/text/qtext.h"
#include "platform/controls/windowfont.h"
#include "support/tempdir.h"

namespace {

constexpr int kCorpusLines = 2400;
constexpr int kLinesPerAA = 40;
constexpr int kMaxLineWidth = 900;         // reference pixels, so that every line fits the view
constexpr int kSampleRepeat = 10;          // copies of one character in its own measuring line
const QString kMark = QStringLiteral("-"); // ink in a few middle rows only

using Widths = std::map<char32_t, int>;

Widths ReadReferenceWidths()
{
    QFile file(QStringLiteral(ZUBRIK_REFERENCE_WIDTHS));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", ZUBRIK_REFERENCE_WIDTHS);
        std::exit(1);
    }
    Widths widths;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith('#') || line.isEmpty())
            continue;
        const QStringList fields = line.split(' ');
        widths[fields[0].mid(2).toUInt(nullptr, 16)] = fields[1].toInt();
    }
    return widths;
}

// Pieces AA lines are made of, as the characters real AAs use.
const std::vector<const char *> kSymbols = {
    "＿", "／", "＼", "｀", "´",  "･",  "ω",  "|",  "(", ")",  "ﾉ",  "ｰ",  "ー", "ﾆ",
    "ヽ", "､",  "｡",  "ﾟ",  "∀",  "⊂",  "⊃",  "ﾚ",  "ｲ", "ｿ",  "ﾘ",  "ﾐ",  ":",  ".",
    "'",  "~",  "＞", "＜", "〃", "i",  "l",  "!",  "{", "}",  "`",  "-",  "_",  "/",
    "\\", "┃",  "━",  "…",  "・", "∩",  "∪",  "γ",  "Д", "｜", "〈", "〉", "″",  ";",
    ",",  "^",  "=",  "*",  "+",  "ノ", "ｌ", "ｉ", "‐", "￣", "⌒",  "〇"};
const std::vector<const char *> kFaces = {"(´･ω･｀)", "（ ´∀｀）", "( ﾟдﾟ)",    "(*´ω｀*)",
                                          "ヽ(`Д´)ﾉ", "(・∀・)",   "（　ﾟ∀ﾟ）", "(´・ω・｀)"};
const char kKana[] = "ぁあぃいうえおかきくけこさしすせそたちっつてとなにぬねのはひふへほまみむめも"
                     "ゃやゅゆょよらりるれろわをんアイウエオカキクケコサシスセソタチツテトナニヌ"
                     "ネノハヒフヘホマミムメモヤユヨラリルレロワヲンｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾇﾈﾊﾋﾌﾍﾎ";
const char kKanji[] = "人从彡爪丶乂八廾匚弋彳夊已斤冂凵亠名無日本語木林森山川田中大小月火水";

std::vector<QString> Characters(const char *utf8)
{
    std::vector<QString> out;
    const QString s = QString::fromUtf8(utf8);
    for (int i = 0; i < s.size(); ++i)
        out.push_back(s.mid(i, 1));
    return out;
}

// AA lines of our own: an indentation of spaces, then spaces, symbols, faces, kana and
// kanji; never two half-width spaces in a row, which boards fold into one.
std::vector<QString> Corpus(const Widths &widths)
{
    std::mt19937 random(20240605);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    const std::vector<QString> kana = Characters(kKana);
    const std::vector<QString> kanji = Characters(kKanji);
    auto width = [&](const QString &s) {
        int w = 0;
        for (char32_t c : s.toUcs4())
            w += widths.at(c);
        return w;
    };
    std::vector<QString> lines;
    while (static_cast<int>(lines.size()) < kCorpusLines) {
        QString line;
        for (size_t n = pick(12); n > 0; --n)
            line +=
                pick(3) == 0 && !line.endsWith(' ') ? QStringLiteral(" ") : QString::fromUtf8("　");
        const size_t pieces = 3 + pick(40);
        for (size_t n = 0; n < pieces; ++n) {
            QString piece;
            const size_t kind = pick(100);
            if (kind < 35)
                piece = pick(3) == 0 ? QStringLiteral(" ") : QString::fromUtf8("　");
            else if (kind < 75)
                piece = QString::fromUtf8(kSymbols[pick(kSymbols.size())]);
            else if (kind < 80)
                piece = QString::fromUtf8(kFaces[pick(kFaces.size())]);
            else if (kind < 90)
                piece = kana[pick(kana.size())];
            else
                piece = kanji[pick(kanji.size())];
            if (piece.startsWith(' ') && line.endsWith(' '))
                piece = QString::fromUtf8("　");
            if (width(line + piece) > kMaxLineWidth)
                break;
            line += piece;
        }
        lines.push_back(line);
    }
    return lines;
}

// Spaces of one to a few pixels that AA authors write as numeric character references to
// fine-tune a line, and the forms they are written in.
const std::vector<char32_t> kReferencedSpaces = {0x2002, 0x2003, 0x2004, 0x2005, 0x2006,
                                                 0x2007, 0x2008, 0x2009, 0x200A};
constexpr int kReferenceLines = 600;

QString WrittenReference(char32_t c, size_t form)
{
    const auto code = static_cast<uint>(c);
    switch (form % 3) {
    case 0:
        return QStringLiteral("&#x") + QString::number(code, 16).toUpper() + ';';
    case 1:
        return QStringLiteral("&#x") + QString::number(code, 16) + ';';
    default:
        return QStringLiteral("&#") + QString::number(code) + ';';
    }
}

// Lines of the corpus with one to four of those references put in between characters.
std::vector<QString> ReferenceCorpus(const std::vector<QString> &corpus)
{
    std::mt19937 random(20261217);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    std::vector<QString> lines;
    for (int i = 0; i < kReferenceLines && i < static_cast<int>(corpus.size()); ++i) {
        QString line = corpus[static_cast<size_t>(i)];
        for (size_t n = 1 + pick(4); n > 0; --n) {
            const char32_t c = kReferencedSpaces[pick(kReferencedSpaces.size())];
            line.insert(static_cast<qsizetype>(pick(static_cast<size_t>(line.size()) + 1)),
                        WrittenReference(c, pick(3)));
        }
        lines.push_back(line);
    }
    return lines;
}

// A character as the library holds it: itself, or a reference where code page 932 lacks it.
QString Written(char32_t c)
{
    return Cp932OfUnicode(c).empty() ? WrittenReference(c, 0) : QString::fromUcs4(&c, 1);
}

// The characters a line of the library is drawn as, references decoded.
QList<uint> DrawnAs(const QString &written)
{
    return ToDisplayQString(ToAnsi(written)).toUcs4();
}

struct Row
{
    QString content;
    int drawn = 0; // from the left mark's first ink column to the right mark's last
};

// Writes `rows` as a library of AAs, each line between two marks, lets the main window show
// every AA and measures each line's ink in a grab of the view.
void DrawAndMeasure(std::vector<Row> &rows)
{
    TempDir dir;
    AnsiString library;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && i % kLinesPerAA == 0)
            library += std::string(kSeparator) + "\r\n";
        library += ToAnsi(kMark + rows[i].content + kMark) + "\r\n";
    }
    dir.Write("zubrik.txt", library);

    TForm1 form(dir.Dir());
    form.show();
    form.resize(1300, 900); // after the settings' bounds, which apply as the window shows
    QApplication::processEvents();
    const int count = static_cast<int>((rows.size() + kLinesPerAA - 1) / kLinesPerAA);
    std::pair<int, int> markRows{1000, -1000}; // the mark's ink rows, from the baseline
    for (int aa = 0; aa < count; ++aa) {
        form.ShowAA(aa);
        QApplication::processEvents();
        const QImage image = form.Memo1->viewport()->grab().toImage();
        if (!qEnvironmentVariableIsEmpty("ZUBRIK_BENCH_GRABS"))
            image.save(qEnvironmentVariable("ZUBRIK_BENCH_GRABS") +
                       QStringLiteral("/aa%1.png").arg(aa, 3, 10, QLatin1Char('0')));
        const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
        auto ink = [&](int x, int y) {
            const QRgb p = image.pixel(x, y);
            return std::abs(qGray(p) - qGray(background)) > 80;
        };
        QTextBlock block = form.Memo1->document()->firstBlock();
        for (int line = 0; block.isValid(); ++line, block = block.next()) {
            // Lines stand close, so only the rows where the mark has ink are looked at,
            // counted from the baseline, which fallback fonts in a line do not move.
            const QRect cursor = form.Memo1->cursorRect(QTextCursor(block));
            const int baseline = cursor.top() + qRound(block.layout()->lineAt(0).ascent());
            const bool marksOnly = aa == 0 && line == 0;
            const int top = marksOnly ? cursor.top() : baseline + markRows.first;
            const int bottom = marksOnly ? cursor.bottom() : baseline + markRows.second;
            int first = image.width(), last = -1;
            for (int y = std::max(0, top); y <= bottom && y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (ink(x, y)) {
                        first = std::min(first, x);
                        last = std::max(last, x);
                        if (marksOnly) {
                            markRows.first = std::min(markRows.first, y - baseline);
                            markRows.second = std::max(markRows.second, y - baseline);
                        }
                    }
                }
            }
            rows.at(static_cast<size_t>(aa * kLinesPerAA + line)).drawn = last - first;
        }
    }
    form.FormDestroy();
}

struct Result
{
    double exact = 0;
    double within1 = 0;
    double referencesExact = 0; // the lines holding references
    double referencesWithin1 = 0;
    std::vector<std::string> differing; // characters drawn at another width
};

Result Measure(const Widths &widths, const std::vector<QString> &corpus,
               const std::vector<QString> &referenceCorpus)
{
    // First the two marks alone, then each character repeated, then the corpus, then its
    // lines with references, each drawn through the view's display decoding.
    std::vector<Row> rows{{QString()}};
    std::set<char32_t> used;
    for (const std::vector<QString> *lines : {&corpus, &referenceCorpus})
        for (const QString &line : *lines)
            for (char32_t c : DrawnAs(line))
                used.insert(c);
    for (char32_t c : used)
        rows.push_back({Written(c).repeated(kSampleRepeat)});
    for (const std::vector<QString> *lines : {&corpus, &referenceCorpus})
        for (const QString &line : *lines)
            rows.push_back({line});
    DrawAndMeasure(rows);

    const int marks = rows[0].drawn;
    Result result;
    size_t i = 1;
    for (char32_t c : used) {
        const int drawn = rows[i++].drawn - marks;
        const int reference = widths.at(c) * kSampleRepeat;
        if (drawn != reference) {
            char text[160];
            std::snprintf(text, sizeof text, "U+%04X %s drawn %.1f reference %d",
                          static_cast<unsigned>(c), QString::fromUcs4(&c, 1).toUtf8().constData(),
                          double(drawn) / kSampleRepeat, widths.at(c));
            result.differing.push_back(text);
        }
    }
    const auto share = [&](size_t count, double &exactShare, double &within1Share) {
        int exact = 0, within1 = 0;
        for (const size_t end = i + count; i < end; ++i) {
            int reference = 0;
            for (char32_t c : DrawnAs(rows[i].content))
                reference += widths.at(c);
            const int error = std::abs(rows[i].drawn - marks - reference);
            exact += error == 0;
            within1 += error <= 1;
        }
        exactShare = count == 0 ? 0 : double(exact) / double(count);
        within1Share = count == 0 ? 0 : double(within1) / double(count);
    };
    share(corpus.size(), result.exact, result.within1);
    share(referenceCorpus.size(), result.referencesExact, result.referencesWithin1);
    return result;
}

const Widths &ReferenceWidths()
{
    static const Widths widths = ReadReferenceWidths();
    return widths;
}

const std::vector<QString> &TheCorpus()
{
    static const std::vector<QString> corpus = Corpus(ReferenceWidths());
    return corpus;
}

const std::vector<QString> &TheReferenceCorpus()
{
    static const std::vector<QString> corpus = ReferenceCorpus(TheCorpus());
    return corpus;
}

Result &LastResult()
{
    static Result result;
    return result;
}

void BM_DrawAndMeasureCorpus(benchmark::State &state)
{
    for (auto _ : state)
        LastResult() = Measure(ReferenceWidths(), TheCorpus(), TheReferenceCorpus());
}

BENCHMARK(BM_DrawAndMeasureCorpus)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    const auto app = MakeBenchApplication(argc, argv);
    // --font=FAMILY measures another family of the ranked list in the same way.
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QStringLiteral("--font=")))
            UseWindowFamily({arg.mid(7), true});
        else
            args.push_back(argv[i]);
    }
    argc = static_cast<int>(args.size());
    argv = args.data();
    const QFontInfo info(WindowFont());
    std::printf("font %s, %d px, corpus %zu lines, %zu with references\n",
                info.family().toUtf8().constData(), info.pixelSize(), TheCorpus().size(),
                TheReferenceCorpus().size());
    RatioReporter reporter;
    RunWithRepetitions(argc, argv, reporter, 1);
    reporter.PrintSummary();
    for (const std::string &line : LastResult().differing)
        std::printf("differs %s\n", line.c_str());
    std::printf("ratio aa_lines_exact %.4f\n", LastResult().exact);
    std::printf("ratio aa_lines_within_1px %.4f\n", LastResult().within1);
    std::printf("ratio aa_lines_with_references_exact %.4f\n", LastResult().referencesExact);
    std::printf("ratio aa_lines_with_references_within_1px %.4f\n", LastResult().referencesWithin1);
    return 0;
}
