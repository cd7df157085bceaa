// Writes a database pair from a readable game list (examples/classics.txt is one):
//
//     make_examples <source.txt> <base>
//
// The list holds blocks of tag lines ([Players "White-Black"], [Source "..."], [Year "1851"],
// [Result "1-0"], [ECO "C33"], [Marked "yes"]) each followed by the game's moves in the move
// text of the fixture builder, with move numbers ("12." or "12...") allowed. \xNN in a tag
// value is the byte NN. Lines beginning with % are ignored.
#include "fixture/builder.h"

#include <cctype>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The tag value with \xNN turned into its byte.
std::string unescapeValue(const std::string &value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 3 < value.size() && value[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(value[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(value[i + 3]))) {
            out += static_cast<char>(std::stoi(value.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += value[i];
        }
    }
    return out;
}

int resultCode(const std::string &result) {
    if (result == "1-0") return fixture::WhiteWins;
    if (result == "0-1") return fixture::BlackWins;
    if (result == "1/2-1/2") return fixture::Draw;
    if (result == "*" || result.empty()) return fixture::NoResult;
    throw std::invalid_argument("unknown result " + result);
}

// The move text without move numbers; comments are kept as they stand.
std::string stripMoveNumbers(const std::string &text) {
    std::string out;
    bool wordStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '{') {
            size_t close = i + 1;
            while (close < text.size() && text[close] != '}') close += text[close] == '\\' ? 2 : 1;
            out += text.substr(i, close + 1 - i);
            i = close;
            wordStart = true;
            continue;
        }
        if (wordStart && std::isdigit(static_cast<unsigned char>(c))) {
            size_t j = i;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            if (j < text.size() && text[j] == '.') {
                while (j < text.size() && text[j] == '.') ++j;
                i = j - 1;
                wordStart = true;
                continue;
            }
        }
        out += c;
        wordStart = std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == ')';
    }
    return out;
}

void applyTag(fixture::GameDescription &game, const std::string &line) {
    size_t blank = line.find(' ');
    size_t open = line.find('"');
    size_t close = line.rfind('"');
    if (line.back() != ']' || blank == std::string::npos || open == std::string::npos ||
        close <= open)
        throw std::invalid_argument("bad tag line " + line);
    std::string name = line.substr(1, blank - 1);
    std::string value = unescapeValue(line.substr(open + 1, close - open - 1));
    if (name == "Players") {
        game.players = value;
    } else if (name == "Source") {
        game.source = value;
    } else if (name == "Year") {
        game.year = std::stoi(value);
    } else if (name == "Result") {
        game.result = resultCode(value);
    } else if (name == "ECO") {
        game.eco = value;
    } else if (name == "Marked") {
        game.marked = value == "yes";
    } else {
        throw std::invalid_argument("unknown tag " + name);
    }
}

std::vector<fixture::GameDescription> readGames(std::istream &in) {
    std::vector<fixture::GameDescription> games;
    std::string line;
    bool inMoves = true; // a tag line after moves begins the next game
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '%') continue;
        if (line[0] == '[') {
            if (inMoves) games.emplace_back();
            inMoves = false;
            applyTag(games.back(), line);
            continue;
        }
        if (games.empty()) throw std::invalid_argument("moves before any tag: " + line);
        inMoves = true;
        games.back().moves += stripMoveNumbers(line) + " ";
    }
    return games;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s source.txt base\n", argv[0]);
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        std::vector<fixture::GameDescription> games = readGames(in);
        for (size_t i = 0; i < games.size(); ++i) {
            try {
                fixture::encodeGame(games[i]);
            } catch (const std::exception &e) {
                throw std::invalid_argument("game " + std::to_string(i + 1) + " (" +
                                            games[i].players + "): " + e.what());
            }
        }
        fixture::writeDatabase(argv[2], games);
        std::fprintf(stderr, "%s: %zu games\n", argv[2], games.size());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
