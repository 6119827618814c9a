// Preloaded into a program by bench/startup.sh (LD_PRELOAD) to count how often it asks
// fontconfig to sort or match the installed fonts; prints the counts to standard error at
// the program's end:
//     fontconfig-calls FcFontSort=<n> FcFontMatch=<n>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<int> gSorts{0};
std::atomic<int> gMatches{0};

struct Report
{
    ~Report()
    {
        std::fprintf(stderr, "fontconfig-calls FcFontSort=%d FcFontMatch=%d\n", gSorts.load(),
                     gMatches.load());
    }
} gReport;

template <typename F> F Next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" FcFontSet *FcFontSort(FcConfig *config, FcPattern *p, FcBool trim, FcCharSet **csp,
                                 FcResult *result)
{
    using Sort = FcFontSet *(*)(FcConfig *, FcPattern *, FcBool, FcCharSet **, FcResult *);
    static const Sort next = Next<Sort>("FcFontSort");
    ++gSorts;
    return next(config, p, trim, csp, result);
}

extern "C" FcPattern *FcFontMatch(FcConfig *config, FcPattern *p, FcResult *result)
{
    using Match = FcPattern *(*)(FcConfig *, FcPattern *, FcResult *);
    static const Match next = Next<Match>("FcFontMatch");
    ++gMatches;
    return next(config, p, result);
}
