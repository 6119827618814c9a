// A small parser of our own rather than QCommandLineParser: file names are bytes, which a
// QString does not carry through unchanged, and the options, their forms ("-oFILE",
// "--output=FILE", "--" before inputs) and the error texts are the command's own.
#include "import/options.h"

// The options it lists are the ones ParseImportOptions accepts; the text ends with a line break.
const char kImportHelp[] =
    R"(Usage: zubrik-import [OPTION]... INPUT... -o FILE
Turns AA collections into one Zubrik library (zubrik.txt): code page 932, CR LF line
ends, AAs separated by a line of 38 hyphens, in input order.

Each INPUT is an .mlt file (a line that begins with "[SPLIT]" separates AAs), an .ast
file (a line "[AA][name]" starts an AA), a .txt file (one AA, or AAs already separated
by 38-hyphen lines) or a folder, walked recursively for those three kinds in natural
order ("2.txt" before "10.txt"). Each file is read as UTF-8 when it begins with a
byte-order mark or its start is valid UTF-8 with a three- or four-byte sequence, and as
code page 932 otherwise.

  -o, --output FILE  the library to write (through a temporary file in its folder)
      --force        replace FILE when it exists
      --append       add to FILE when it exists, after a separator where needed
      --titles       keep an .ast header's name as the AA's first line
      --headings     write a heading "【path】" before the AAs of each folder and file
  -v, --verbose      name each file a folder walk skips
      --dry-run      read everything, write nothing; print the warnings and the summary
  -h, --help         show this help and exit

Characters the code page lacks become numeric character references ("&#x1F600;"). A
line of exactly 38 hyphens inside an AA is kept with a full-width space after it and
reported. Empty AAs are dropped and trailing blank lines trimmed. A folder walk skips
files of other kinds (counted in the summary).

With --headings, a one-line AA "【path】" goes before the AAs of each folder and each
file below an INPUT folder (parts joined by "/", the file's extension left off), and
before those of a file named as an INPUT (its name); the folder's heading comes right
before its first child's. A folder or file that gives no AA gets none. The inputs' own
"【...】" lines stay as they are.

Exit status: 0 done; 1 done, but some input could not be read; 2 nothing written.
)";

// Fills `o` from the arguments in one pass and returns an empty string when they are usable, or
// else the message for the first problem found. A repeated option just sets its value again, so
// the last output named wins.
std::string ParseImportOptions(const std::vector<std::string> &args, ImportOptions &o)
{
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // An empty argument, a lone "-" and every argument after "--" are inputs, so a file whose
        // name begins with "-" can be named after "--".
        if (optionsEnd || a.empty() || a[0] != '-' || a == "-") {
            o.inputs.push_back(a);
        } else if (a == "--") {
            optionsEnd = true;
        } else if (a == "-o" || a == "--output") {
            // "-o" as the last argument has no name to take.
            if (i + 1 == args.size())
                return a + " needs a file name";
            o.output = args[++i];
        } else if (a.starts_with("--output=")) {
            // 9 is the length of "--output="; "--output=" alone leaves an empty name, refused
            // below.
            o.output = a.substr(9);
        } else if (a.starts_with("-o")) {
            // Reached only for "-oFILE" with FILE not empty, since a bare "-o" matched above.
            o.output = a.substr(2);
        } else if (a == "--force") {
            o.force = true;
        } else if (a == "--append") {
            o.append = true;
        } else if (a == "--titles") {
            o.titles = true;
        } else if (a == "--headings") {
            o.headings = true;
        } else if (a == "-v" || a == "--verbose") {
            o.verbose = true;
        } else if (a == "--dry-run") {
            o.dryRun = true;
        } else if (a == "-h" || a == "--help") {
            o.help = true;
        } else {
            // Any other argument beginning with "-", such as "-x" or "-vf", is refused; short
            // options are not combined.
            return "unknown option " + a;
        }
    }
    // Help skips the checks below, so "-h" alone succeeds.
    if (o.help)
        return {};
    if (o.inputs.empty())
        return "no INPUT given";
    // A dry run writes nothing, so it needs no output name.
    if (!o.output && !o.dryRun)
        return "no output given (-o FILE)";
    // Reached by "--output=" or by "-o" followed by an empty argument.
    if (o.output && o.output->empty())
        return "the output name is empty";
    return {};
}
