/*
 * Holds the piece letters by language and copies one set into the shared symbol table. All six
 * slots are replaced together, so the last language chosen leaves no letter of an earlier one.
 */
#include "core/languages.h"

#include "core/run.h"
#include "core/symbols.h"

#include <cstdio>
#include <cstring>

// The column order must match the slot order from KingSymbol to PawnSymbol. Both loops below stop
// at the nullptr name, so a new language belongs above that row.
const std::array<LanguageEntry, 12> languageTable = {{
    {"FIDE", {"K", "D", "T", "S", "N", "P"}},
    {"czech", {"K", "D", "V", "S", "J", "P"}},
    {"dutch", {"K", "D", "T", "L", "P", "O"}},
    {"english", {"K", "Q", "R", "B", "N", "P"}},
    {"french", {"R", "D", "T", "F", "C", "P"}},
    {"german", {"K", "D", "T", "L", "S", "B"}},
    {"hungarian", {"K", "V", "B", "F", "H", "G"}},
    {"italian", {"R", "D", "T", "A", "C", "P"}},
    {"polish", {"K", "H", "W", "G", "S", "P"}},
    {"romanian", {"R", "D", "T", "N", "C", "P"}},
    {"spanish", {"R", "D", "T", "A", "C", "P"}},
    {nullptr, {}},
}};

void selectLanguage(const char *name) {
    for (const LanguageEntry &entry : languageTable) {
        if (entry.name == nullptr) break;
        if (std::strcmp(entry.name, name) != 0) continue;
        // For "german", i = 1 puts "D" into slot 3, the queen's.
        for (size_t i = 0; i < entry.letters.size(); ++i)
            symbolTable.texts[KingSymbol + i] = entry.letters[i];
        return;
    }
    // Reached only when no name matched exactly; "German" ends here, too.
    std::fprintf(stderr, "Fatal: Language %s is not available.\n", name);
    std::fprintf(stderr, "       Please mail the piece names to the author.\n\n");
    std::fprintf(stderr, "Currently the following languages are defined:\n");
    for (const LanguageEntry &entry : languageTable) {
        if (entry.name == nullptr) break;
        const auto &l = entry.letters;
        std::fprintf(stderr, "%-12s  %3s  %3s  %3s  %3s  %3s  %3s\n", entry.name, l[0], l[1], l[2],
                     l[3], l[4], l[5]);
    }
    endRun(1);
}
