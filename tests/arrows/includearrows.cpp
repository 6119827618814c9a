#include "includearrows.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Folders that hold no program code, so no arrow starts there.
const std::set<std::string> kUnchecked = {"tests", "bench", "cmake", "scripts", "samples", "docs"};

// Each folder of platform/ is a layer of its own, one library.
const std::string kText = "platform/text";
const std::string kFiles = "platform/files";
const std::string kSeams = "platform/seams";
const std::string kProfile = "platform/profile";
const std::string kNotices = "platform/notices";
const std::string kTrace = "platform/trace";
const std::string kDesktop = "platform/desktop";
const std::string kControls = "platform/controls";

// The toolkit-free folders of platform/, all that the rules and the tools may include.
const std::set<std::string> kRulesPlatform = {kText, kFiles, kSeams, kProfile, kNotices};

std::set<std::string> With(std::set<std::string> layers, const std::set<std::string> &more)
{
    layers.insert(more.begin(), more.end());
    return layers;
}

const std::set<std::string> kAllPlatform = With(kRulesPlatform, {kTrace, kDesktop, kControls});

// What each layer may include besides the system's headers; app/ may include anything. A
// folder of platform/ may include what its library links (and what those export), as
// platform/*/CMakeLists.txt says.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {kText, {kText}},
    {kSeams, {kSeams}},
    {kFiles, {kFiles, kText, kSeams}},
    {kProfile, {kProfile, kText, kFiles, kSeams}},
    {kNotices, {kNotices, kText, kSeams}},
    {kTrace, {kTrace}},
    {kDesktop, {kDesktop, kText, kFiles, kSeams}},
    {kControls, {kControls, kDesktop, kText}},
    {"aalib", With(kRulesPlatform, {"aalib"})},
    {"settings", With(kRulesPlatform, {"settings"})},
    {"favorites", With(kRulesPlatform, {"aalib", "favorites"})},
    {"marks", With(kRulesPlatform, {"marks"})},
    {"checker", With(kAllPlatform, {"aalib", "settings", "marks", "checker"})},
    {"mainwindow", With(kAllPlatform, {"aalib", "settings", "favorites", "marks", "mainwindow"})},
    {"listwindow", With(kAllPlatform, {"aalib", "settings", "favorites", "marks", "listwindow"})},
    {"tools", With(kRulesPlatform, {"aalib", "settings", "marks", "tools"})},
    {"app", With(kAllPlatform, {"aalib", "settings", "favorites", "marks", "checker", "mainwindow",
                                "listwindow", "app"})},
};

const std::set<std::string> kWindows = {"mainwindow", "checker", "listwindow"};
const std::set<std::string> kQtFree = {"aalib", "settings", "favorites", "marks"};

bool IsSource(const fs::path &p)
{
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

bool InPlatform(const std::string &layer)
{
    return layer.starts_with("platform/");
}

// The layer of a file given relative to the root: its top folder, or for platform/ its
// folder there ("platform/text"); the marks live inside checker/. A file directly in
// platform/ is of the layer "platform", which no table knows.
std::string LayerOf(const fs::path &relative)
{
    auto part = relative.begin();
    const std::string top = part->string();
    if (top == "checker" && relative.filename().string().starts_with("marks"))
        return "marks";
    if (top == "platform" && std::distance(relative.begin(), relative.end()) > 2)
        return top + "/" + (++part)->string();
    return top;
}

// "platform/files/, platform/seams/ and platform/text/"
std::string FolderList(const std::set<std::string> &layers)
{
    std::string out;
    std::size_t left = layers.size();
    for (const std::string &layer : layers) {
        out += layer + "/";
        --left;
        if (left > 1)
            out += ", ";
        else if (left == 1)
            out += " and ";
    }
    return out;
}

bool IsQtHeader(const std::string &name)
{
    // <QString>, <QtCore/QString>, and the lower-case forms such as <qglobal.h>.
    if (name.size() >= 2 && name[0] == 'Q' && std::isalpha(static_cast<unsigned char>(name[1])))
        return true;
    if (name.size() < 3 || name[0] != 'q' || !name.ends_with(".h"))
        return false;
    return std::all_of(name.begin(), name.end() - 2, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The bracket and the name of an #include line; nullopt for any other line.
std::optional<std::pair<char, std::string>> ParseInclude(std::string_view line)
{
    const auto skipBlanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
    };
    skipBlanks();
    if (!line.starts_with('#'))
        return std::nullopt;
    line.remove_prefix(1);
    skipBlanks();
    if (!line.starts_with("include"))
        return std::nullopt;
    line.remove_prefix(7);
    skipBlanks();
    if (line.empty() || (line.front() != '<' && line.front() != '"'))
        return std::nullopt;
    const char open = line.front();
    const std::size_t close = line.find(open == '<' ? '>' : '"', 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    return std::make_pair(open, std::string(line.substr(1, close - 1)));
}

struct Include
{
    std::string written; // as the line spells it, with its brackets or quotes
    std::string name;
    std::optional<fs::path> file; // the project file it names, relative to the root
};

std::vector<Include> IncludesOf(const fs::path &root, const fs::path &relative)
{
    std::vector<Include> out;
    std::ifstream in(root / relative);
    std::string text;
    while (std::getline(in, text)) {
        const auto parsed = ParseInclude(text);
        if (!parsed)
            continue;
        Include inc;
        inc.name = parsed->second;
        const bool quoted = parsed->first == '"';
        inc.written = quoted ? "\"" + inc.name + "\"" : "<" + inc.name + ">";
        if (quoted) {
            // Beside the including file first, then by its folder-prefixed name.
            for (const fs::path &candidate :
                 {relative.parent_path() / inc.name, fs::path(inc.name)}) {
                if (fs::is_regular_file(root / candidate)) {
                    inc.file = candidate.lexically_normal();
                    break;
                }
            }
        }
        out.push_back(inc);
    }
    return out;
}

std::string Why(const std::string &from, const std::string &to)
{
    if (to == "app")
        return "app/ is the top: nothing includes it";
    if (kWindows.contains(to)) {
        if (kWindows.contains(from))
            return "one window never includes another's";
        if (InPlatform(from))
            return "platform/ includes no window's header";
        if (from == "tools")
            return "tools/ are built on the rules and the platform, never on a window";
        return "the rules include nothing of the windows";
    }
    if (InPlatform(from)) {
        if (!InPlatform(to))
            return "platform/ includes nothing above it";
        std::set<std::string> others = kAllowed.at(from);
        others.erase(from);
        const std::string head = from + "/ may not include " + to + "/: its library links ";
        if (others.empty())
            return head + "no other folder of platform/";
        return head + "only " + FolderList(others);
    }
    if (InPlatform(to) && !kRulesPlatform.contains(to)) {
        const std::string who = from == "tools" ? "tools/ include" : "the rules include";
        return to + "/ is over Qt: " + who + " only " + FolderList(kRulesPlatform);
    }
    return "arrows point down only: " + from + " may not include " + to;
}

// The layers under one folder of the root: the folder itself, or for platform/ each of its
// folders. Files directly in platform/ are reported, as code outside every layer.
void CollectLayer(const fs::path &root, const fs::path &top, std::vector<fs::path> &files,
                  std::vector<std::string> &found)
{
    const std::string name = top.filename().string();
    if (name == "platform") {
        std::vector<fs::path> entries;
        for (const fs::directory_entry &e : fs::directory_iterator(top))
            entries.push_back(e.path());
        std::sort(entries.begin(), entries.end());
        for (const fs::path &e : entries) {
            if (fs::is_directory(e)) {
                CollectLayer(root, e, files, found);
            } else if (IsSource(e)) {
                files.push_back(fs::relative(e, root));
                found.push_back(files.back().string() +
                                " lies directly in platform/: its code lives in its folders");
            }
        }
        return;
    }
    const std::string layer = fs::relative(top, root).string();
    bool hasSources = false;
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(top)) {
        if (e.is_regular_file() && IsSource(e.path())) {
            files.push_back(fs::relative(e.path(), root));
            hasSources = true;
        }
    }
    if (hasSources && !kAllowed.contains(layer))
        found.push_back(layer + "/ holds code but has no place among the layers");
}

} // namespace

std::vector<std::string> IncludeArrowViolations(const fs::path &root)
{
    std::vector<fs::path> files;
    std::vector<std::string> found;
    for (const fs::directory_entry &top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || name.starts_with(".") || name.starts_with("build") ||
            kUnchecked.contains(name))
            continue;
        CollectLayer(root, top.path(), files, found);
    }
    std::sort(files.begin(), files.end());

    std::map<fs::path, std::vector<Include>> includes;
    for (const fs::path &f : files)
        includes[f] = IncludesOf(root, f);

    for (const fs::path &f : files) {
        const std::string from = LayerOf(f);
        const auto allowed = kAllowed.find(from);
        if (allowed == kAllowed.end())
            continue;
        for (const Include &inc : includes[f]) {
            if (!inc.file)
                continue;
            const std::string to = LayerOf(*inc.file);
            if (!allowed->second.contains(to))
                found.push_back(f.string() + " includes " + inc.written + ": " + Why(from, to));
        }
        if (!kQtFree.contains(from))
            continue;
        // A Qt header reached through any chain of project headers counts as included; the
        // first one found is reported.
        std::vector<std::pair<fs::path, std::string>> todo = {{f, f.string()}};
        std::set<fs::path> seen = {f};
        bool reported = false;
        while (!todo.empty() && !reported) {
            const auto [file, chain] = todo.back();
            todo.pop_back();
            auto it = includes.find(file);
            const std::vector<Include> list =
                it != includes.end() ? it->second : IncludesOf(root, file);
            for (const Include &inc : list) {
                if (inc.file) {
                    if (seen.insert(*inc.file).second)
                        todo.emplace_back(*inc.file, chain + " -> " + inc.file->string());
                } else if (IsQtHeader(inc.name)) {
                    found.push_back(chain + " includes " + inc.written +
                                    ": no Qt header in aalib/, settings/, favorites/ or the marks");
                    reported = true;
                    break;
                }
            }
        }
    }
    return found;
}
