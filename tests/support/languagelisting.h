// What -language prints on standard error for a name its table lacks.
#pragma once

#include <string>

// The whole of standard error for the unknown language name: the fatal line, the request
// for the letters, and the eleven languages in table order.
inline std::string unknownLanguageText(const std::string &name) {
    return "Fatal: Language " + name +
           " is not available.\n"
           "       Please mail the piece names to the author.\n\n"
           "Currently the following languages are defined:\n"
           "FIDE            K    D    T    S    N    P\n"
           "czech           K    D    V    S    J    P\n"
           "dutch           K    D    T    L    P    O\n"
           "english         K    Q    R    B    N    P\n"
           "french          R    D    T    F    C    P\n"
           "german          K    D    T    L    S    B\n"
           "hungarian       K    V    B    F    H    G\n"
           "italian         R    D    T    A    C    P\n"
           "polish          K    H    W    G    S    P\n"
           "romanian        R    D    T    N    C    P\n"
           "spanish         R    D    T    A    C    P\n";
}
