// zklist: List utility.
#include "cmdline/options.h"
#include "cmdline/utility.h"
#include "core/files.h"
#include "core/run.h"
#include "core/symbols.h"
#include "fields.h"

#include <array>
#include <cstring>

const char *const utilityName = "List utility";
const char *const utilityVersion = "1.1.0";

void printUtilityHelp(FILE *stream) {
    printListHelp(stream);
}

namespace {

// An own option: the text an argument must begin with, its full name for messages, and the
// field it sets; -defaults and -output set none.
struct ListOption {
    const char *prefix;
    const char *fullName;
    const char *field;
};

// In test order: a longer text comes before a shorter one it begins with.
constexpr std::array<ListOption, 24> listOptions = {{
    {"-annotator", "-annotator", "annotator"},
    {"-b", "-black", "black"},
    {"-comments", "-comments", "comments"},
    {"-def", "-defaults", nullptr},
    {"-del", "-deleted", "deleted"},
    {"-ecom", "-ecomajor", "ecomajor"},
    {"-eco", "-eco", "eco"},
    {"-elob", "-eloblack", "eloblack"},
    {"-elow", "-elowhite", "elowhite"},
    {"-ev", "-event", "event"},
    {"-fl", "-flags2", "flags2"},
    {"-ma", "-marked", "marked"},
    {"-mo", "-moves", "moves"},
    {"-n", "-number", "number"},
    {"-o", "-output", nullptr},
    {"-plac", "-place", "place"},
    {"-play", "-players", "players"},
    {"-po", "-position", "position"},
    {"-re", "-result", "result"},
    {"-ro", "-round", "round"},
    {"-so", "-source", "source"},
    {"-va", "-variations", "variations"},
    {"-w", "-white", "white"},
    {"-y", "-year", "year"},
}};

int parseListOption(Options *options, char **argv, int argc, int i) {
    const char *next = i + 1 < argc ? argv[i + 1] : nullptr;
    for (const ListOption &option : listOptions) {
        if (isPrefix(argv[i], option.prefix) == 0) continue;
        if (option.field != nullptr) {
            setListField(option.field, getIntArgument(next, option.fullName, argc, i + 1));
        } else if (std::strcmp(option.fullName, "-defaults") == 0) {
            FILE *defaults = openFileArgument(next, option.fullName, argc, i + 1, "r");
            readListDefaults(defaults);
            closeReadFile(defaults, next);
        } else {
            setOutputArgument(options, next, option.fullName, argc, i + 1);
        }
        return i + 1;
    }
    return 0;
}

// The entry point: the main loop with the column options.
[[noreturn]] void listMain(int argc, char **argv) {
    Options *options = newOptions();
    loadSymbols();
    runMainLoop(options, argc, argv, parseListOption, listCBase);
}

} // namespace

void runUtility(int argc, char **argv) {
    listMain(argc, argv);
}
