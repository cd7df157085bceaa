// Damaged databases: zkverify names every kind of damage exactly, and every utility of the
// suite survives each of them with its numbered messages, while the writers' outputs stay
// valid databases made of intact source records.
#include "core/errors.h"
#include "database/cbase.h"
#include "database/gamerecord.h"
#include "fixture/builder.h"
#include "fixture/generate.h"
#include "fixture/plaingames.h"
#include "support/runner.h"
#include "support/slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using fixture::Bytes;
using fixture::DatabaseOptions;
using fixture::GameDescription;
using fixture::plainGame;
using fixture::plainGames;

GameDescription changed(const std::function<void(GameDescription &)> &change) {
    GameDescription game = plainGame();
    change(game);
    return game;
}

// The kinds of damage, one game each.
const GameDescription badOrdinal = changed([](GameDescription &g) { g.moves = "e2e4 #0x7F"; });
const GameDescription ordinalZero = changed([](GameDescription &g) { g.moves = "#0"; });
// Three move bytes and a move count of 2: the main-line decoder meets the 0xFF.
const GameDescription strayVariationStart = changed([](GameDescription &g) {
    g.moveBytes = Bytes{0x0B, 0xFF, 0x0B};
    g.moveCount = 2;
});
// Three move bytes and a move count of 1: the tree decoder meets 0x80 on the main line.
const GameDescription strayVariationEnd = changed([](GameDescription &g) {
    g.moveBytes = Bytes{0x0B, 0x0B, 0x80};
    g.moveCount = 1;
});
// A comment of four bytes whose record allows three: 10 annotation bytes, 45 in all.
const GameDescription commentTooLong =
    changed([](GameDescription &g) { g.moves = "e2e4 {ABCD} $l3 e7e5"; });
// A comment that runs into the end of the annotation bytes.
const GameDescription commentAtEnd = changed([](GameDescription &g) {
    g.moves = "e2e4 {AB} e7e5";
    g.annotationBytes = Bytes{0xFF, 0x00, 0x00, 0x00, 0x10, 0x41, 0x42};
});
const GameDescription annotationWithoutStart = changed([](GameDescription &g) {
    g.moves = "e2e4 {AB} e7e5";
    g.annotationBytes = Bytes{0x41};
});
// The header claims 5 annotation bytes that belong to the next record.
const GameDescription lyingHeader = changed([](GameDescription &g) {
    g.headerBytes = {{6, 0}, {7, 5}};
});
const GameDescription entryPastTheEnd = changed([](GameDescription &g) { g.offset = 100000; });
const GameDescription noHyphen =
    changed([](GameDescription &g) { g.players = "Nobody"; }); // 31 bytes
const GameDescription deletedEverywhere =
    changed([](GameDescription &g) { g.deleted = g.indexDeleted = true; });
const GameDescription badResult = changed([](GameDescription &g) { g.result = 4; });
const GameDescription byteWithoutSymbol =
    changed([](GameDescription &g) { g.source = "Open\x9b"; }); // 31
GameDescription cutAfter(int bytes, GameDescription game = plainGame()) {
    game.keep = bytes;
    return game;
}
GameDescription gapBefore(int bytes) {
    GameDescription game = plainGame();
    game.gapBefore = bytes;
    return game;
}
// 67 bytes: a start position of 33 bytes behind one move byte.
const GameDescription setUp = changed([](GameDescription &g) {
    g.setup = "4k3/8/8/8/8/8/8/4K3 w - - 0 1";
    g.moves = "e1e2";
});

// Game 2 of the middle-of-a-record databases: its comment holds a whole stored record of 34
// bytes (header 14, "Gamma-Omega", "Embedded", one move), which starts 40 bytes into game
// 2's record (header 14, texts 19, moves 2, FF and three evaluation bytes and the length).
// Game 2 is 75 bytes long.
GameDescription hostOfARecord() {
    GameDescription inner = {.players = "Gamma-Omega", .source = "Embedded", .moves = "d2d4"};
    std::string comment;
    for (uint8_t byte : fixture::encodeGame(inner)) {
        // A 0xFF would end the comment; change the inner game if its encoding holds one.
        if (byte == 0xFF) throw std::logic_error("embedded record holds 0xFF");
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        comment += escaped;
    }
    GameDescription game = plainGame();
    game.moves = "e2e4 {" + comment + "} e7e5";
    return game;
}
GameDescription atOffset(uint32_t offset) {
    GameDescription game = plainGame();
    game.offset = offset;
    return game;
}

std::vector<GameDescription> with(std::vector<GameDescription> games,
                                  std::map<size_t, GameDescription> replaced) {
    for (auto &[n, game] : replaced) games[n - 1] = game;
    return games;
}

const char *const readError = "Could not extract game header (data error)";

std::string gameMessage(int n, int code, const std::string &text) {
    char head[64];
    std::snprintf(head, sizeof head, "\nGame %6d: [%3d] ", n, code);
    return head + text;
}

std::string summary(int displaced, int wasted) {
    char text[128];
    std::snprintf(text, sizeof text, "\nGames displaced:  %6d\nBytes wasted:     %6d\n", displaced,
                  wasted);
    std::string result = text;
    if (displaced != 0 || wasted != 0) result += "Use ``zkclean'' to correct the above\n";
    return result;
}

struct Damage {
    const char *title;
    std::vector<GameDescription> games;
    DatabaseOptions options;
    bool emptyGameFile = false; // the .cbf is cut to 0 bytes after writing
    std::string verify;         // standard error of zkverify -index -names db
    bool verifyExact = true;    // false: the report holds verify somewhere
    int verifyStatus = 0;
    // Messages that every utility prints, since each reads the records of the range.
    std::vector<std::string> recordMessages;
    // Messages of the header's contents, printed by all but zkmerge, which reads no header.
    std::vector<std::string> headerMessages;
    // Messages of the moves, printed by the utilities that decode them.
    std::vector<std::string> moveMessages;
    // The database cannot be opened: every utility ends with exactly recordMessages[0].
    bool fatalOpen = false;
};

const std::string db3 = "ChessBase database db (3 games)\n";

const std::vector<Damage> &damages() {
    static const std::vector<Damage> list = {
        {.title = "TruncatedInHeader",
         .games = with(plainGames(3), {{3, cutAfter(5)}}),
         .verify = db3 + ".." + gameMessage(3, 8, readError) + summary(0, 0),
         .recordMessages = {gameMessage(3, 8, readError)}},
        {.title = "TruncatedInText",
         .games = with(plainGames(3), {{3, cutAfter(20)}}),
         .verify = db3 + ".." + gameMessage(3, 9, readError) + summary(0, 0),
         .recordMessages = {gameMessage(3, 9, readError)}},
        {.title = "TruncatedInMoves",
         .games = with(plainGames(3), {{3, cutAfter(34)}}),
         .verify = db3 + ".." + gameMessage(3, 10, readError) + summary(0, 0),
         .recordMessages = {gameMessage(3, 10, readError)}},
        {.title = "TruncatedInAnnotations",
         .games = with(plainGames(3), {{3, cutAfter(44, commentTooLong)}}),
         .verify = db3 + ".." + gameMessage(3, 11, readError) + summary(0, 0),
         .recordMessages = {gameMessage(3, 11, readError)}},
        {.title = "TruncatedInStartPosition",
         .games = with(plainGames(3), {{3, cutAfter(50, setUp)}}),
         .verify = db3 + ".." + gameMessage(3, 12, readError) + summary(0, 0),
         .recordMessages = {gameMessage(3, 12, readError)}},
        {.title = "TruncatedBeforeMoveNumber",
         .games = with(plainGames(3), {{3, cutAfter(66, setUp)}}),
         .verify = db3 + ".." + gameMessage(3, 13, readError) + summary(0, 0),
         .recordMessages = {gameMessage(3, 13, readError)}},
        {.title = "EntryPastTheEnd",
         .games = with(plainGames(3), {{2, entryPastTheEnd}}),
         .verify = db3 + ".\nGame      2: 99965 bytes wasted (35, 100000)" +
                   gameMessage(2, 8, readError) + ".\nGame      3: Game is displaced (100000, 70)" +
                   summary(1, 99965),
         .recordMessages = {gameMessage(2, 8, readError)}},
        {.title = "EntryIntoTheMiddleOfARecord",
         .games = with(plainGames(4), {{2, hostOfARecord()}, {3, atOffset(75)}}),
         .verify = "ChessBase database db (4 games)\n..\nGame      3: Game is displaced (110, 75)"
                   ".\nGame      4: 35 bytes wasted (110, 145)" +
                   summary(1, 35)},
        // Whatever the bytes inside game 1 decode to, the walk goes on.
        {.title = "EntryIntoTheMiddleOfTheText",
         .games = with(plainGames(3), {{2, atOffset(20)}}),
         .verify = "\nGame      2: Game is displaced (35, 20)",
         .verifyExact = false},
        {.title = "CountSlotAboveTheEntries",
         .games = plainGames(3),
         .options = {.countSlot = 10},
         .verify = "\nFatal [ 14]: Unexpected end-of-file",
         .verifyStatus = 1,
         .recordMessages = {"\nFatal [ 14]: Unexpected end-of-file"},
         .fatalOpen = true},
        {.title = "CountSlotZero",
         .games = plainGames(3),
         .options = {.countSlot = 0},
         .verify = "Could not allocate index for db.cbi\nFatal: Cannot open ChessBase file db\n",
         .verifyStatus = 1,
         .recordMessages = {"Could not allocate index for db.cbi\n"
                            "Fatal: Cannot open ChessBase file db\n"},
         .fatalOpen = true},
        {.title = "CountSlotBelowTheEntries",
         .games = plainGames(3),
         .options = {.countSlot = 2},
         .verify = "ChessBase database db (1 games)\n" + summary(0, 0)},
        // Game 2 claims 40 bytes, so game 3 at 70 lies inside it and game 4 at 105 leaves
        // 30 bytes behind the claimed end.
        {.title = "LyingHeader",
         .games = with(plainGames(4), {{2, lyingHeader}}),
         .verify = "ChessBase database db (4 games)\n..\nGame      3: Game is displaced (75, 70)"
                   ".\nGame      4: 30 bytes wasted (75, 105)" +
                   summary(1, 30)},
        {.title = "LyingHeaderOfTheLastGame",
         .games = with(plainGames(3), {{3, lyingHeader}}),
         .verify = db3 + ".." + gameMessage(3, 11, readError) + summary(0, 0),
         .recordMessages = {gameMessage(3, 11, readError)}},
        {.title = "BadOrdinals",
         .games = with(plainGames(3), {{2, badOrdinal}, {3, ordinalZero}}),
         .verify = db3 + "." +
                   gameMessage(2, 17, "Cannot interpret all moves of the game (data error)") + "." +
                   gameMessage(3, 17, "Cannot interpret all moves of the game (data error)") +
                   summary(0, 0),
         .moveMessages = {gameMessage(2, 17, "Cannot interpret all moves of the game (data error)"),
                          gameMessage(3, 17,
                                      "Cannot interpret all moves of the game (data error)")}},
        {.title = "StrayVariationBytes",
         .games = with(plainGames(3), {{2, strayVariationStart}, {3, strayVariationEnd}}),
         .verify = db3 + "." + gameMessage(2, 16, "Variation seen that should not be there") + "." +
                   gameMessage(3, 16, "Variation seen that should not be there") + summary(0, 0),
         .moveMessages = {gameMessage(2, 16, "Variation seen that should not be there"),
                          gameMessage(3, 16, "Variation seen that should not be there")}},
        {.title = "UnterminatedComments",
         .games = with(plainGames(4),
                       {{2, commentTooLong}, {3, commentAtEnd}, {4, annotationWithoutStart}}),
         .verify = "ChessBase database db (4 games)\n." +
                   gameMessage(2, 19, "Comment not properly terminated") + "." +
                   gameMessage(3, 19, "Comment not properly terminated") + "." +
                   gameMessage(4, 20, "Format error in annotations") + summary(0, 0),
         .moveMessages = {gameMessage(2, 19, "Comment not properly terminated"),
                          gameMessage(3, 19, "Comment not properly terminated"),
                          gameMessage(4, 20, "Format error in annotations")}},
        {.title = "IllegalResult",
         .games = with(plainGames(3), {{2, badResult}}),
         .verify = db3 + "." + gameMessage(2, 15, "Illegal result in game") + "." + summary(0, 0),
         .headerMessages = {gameMessage(2, 15, "Illegal result in game")}},
        {.title = "DeletedMarksEverywhere",
         .games = std::vector<GameDescription>(3, deletedEverywhere),
         .verify = db3 + ".." + summary(0, 0)},
        {.title = "ZeroLengthGameFile",
         .games = plainGames(3),
         .emptyGameFile = true,
         .verify = db3 + gameMessage(1, 8, readError) + ".\nGame      2: 35 bytes wasted (0, 35)" +
                   gameMessage(2, 8, readError) + ".\nGame      3: 35 bytes wasted (35, 70)" +
                   gameMessage(3, 8, readError) + summary(0, 70),
         .recordMessages = {gameMessage(1, 8, readError), gameMessage(2, 8, readError),
                            gameMessage(3, 8, readError)}},
        {.title = "EmptyDatabaseWithZeroLengthGameFile",
         .games = {},
         .emptyGameFile = true,
         .verify = "ChessBase database db (0 games)\n" + summary(0, 0)},
        // Offsets: 0, 35, 70 (36 bytes), 106 (45), 151 (claims 40), 186, 231 (10 bytes of
        // gap), 266 (31), 297, 332, 367 (31), 398 (entry 100000), 433 (cut to 34 bytes).
        {.title = "AllAtOnce",
         .games = {plainGame(), badOrdinal, strayVariationStart, commentTooLong, lyingHeader,
                   plainGame(), gapBefore(10), noHyphen, deletedEverywhere, badResult,
                   byteWithoutSymbol, entryPastTheEnd, cutAfter(34)},
         .verify = "ChessBase database db (13 games)\n." +
                   gameMessage(2, 17, "Cannot interpret all moves of the game (data error)") + "." +
                   gameMessage(3, 16, "Variation seen that should not be there") + "." +
                   gameMessage(4, 19, "Comment not properly terminated") + ".." +
                   "\nGame      6: Game is displaced (191, 186)."
                   "\nGame      7: 40 bytes wasted (191, 231)."
                   "Game      8: Could not extract player names\n"
                   "             -- Players: Nobody\n.." +
                   gameMessage(10, 15, "Illegal result in game") + "." +
                   gameMessage(11, 26, "Unknown symbol (ASCII octal 233)") + "." +
                   "\nGame     12: 99602 bytes wasted (398, 100000)" +
                   gameMessage(12, 8, readError) + "." +
                   "\nGame     13: Game is displaced (100000, 433)" +
                   gameMessage(13, 10, readError) + summary(2, 99642),
         .recordMessages = {gameMessage(12, 8, readError), gameMessage(13, 10, readError)},
         .headerMessages = {gameMessage(10, 15, "Illegal result in game")},
         .moveMessages = {gameMessage(2, 17, "Cannot interpret all moves of the game (data error)"),
                          gameMessage(3, 16, "Variation seen that should not be there"),
                          gameMessage(4, 19, "Comment not properly terminated")}},
    };
    return list;
}

RunSetup inDirectory(const std::string &cwd) {
    return {.cwd = cwd, .env = {{"ZEMLOKDIR", std::string(ZK_BIN_DIR) + "/"}}};
}

void writeDamaged(const Damage &d, const std::string &base) {
    fixture::writeDatabase(base, d.games, d.options);
    if (d.emptyGameFile) std::filesystem::resize_file(base + ".cbf", 0);
}

void PrintTo(const Damage &d, std::ostream *os) {
    *os << d.title;
}

class DamagedDatabase : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedDatabase, VerifyNamesEveryDamage) {
    const Damage &d = GetParam();
    TempDir dir;
    writeDamaged(d, dir.file("db"));
    RunResult r =
        runProgram(binPath("zkverify"), {"-index", "-names", "db"}, inDirectory(dir.path()));
    if (d.verifyExact) {
        EXPECT_EQ(r.err, d.verify);
    } else {
        EXPECT_NE(r.err.find(d.verify), std::string::npos) << r.err;
    }
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, d.verifyStatus);
}

struct Utility {
    const char *program;
    std::vector<std::string> args; // the database comes last
    const char *output;            // the database a writer creates, nullptr for the others
    bool readsHeaders;
    bool decodesMoves;
};

const std::vector<Utility> utilities = {
    {"zkstats", {}, nullptr, true, false},
    {"zklist", {}, nullptr, true, false},
    // Without an output file zknames asks nothing, so it is given all four.
    {"zknames",
     {"-names", "names.txt", "-players", "players.txt", "-place", "place.txt", "-source",
      "source.txt"},
     nullptr,
     true,
     false},
    {"zksort", {"-dump", "sorted", "-white", "20"}, "sorted", true, false},
    {"zkverify", {"-index", "-names"}, nullptr, true, true},
    {"zklatex", {}, nullptr, true, true},
    {"zkclean", {"-dump", "cleaned"}, "cleaned", true, false},
    {"zkpgn", {}, nullptr, true, true},
    {"zkmerge", {"-dump", "merged"}, "merged", false, false},
};

// The stored bytes of every record of base that passes the validating read, in index
// order; unmarked holds those whose index entry carries no deleted mark.
struct IntactRecords {
    std::vector<std::string> all;
    std::vector<std::string> unmarked;
};

IntactRecords intactRecords(const std::string &base) {
    IntactRecords records;
    std::string cbf = readFile(base + ".cbf");
    CBase *source = openCBase(base.c_str(), "r");
    if (source == nullptr) return records;
    GameRecord *record = newGameRecord();
    for (int32_t n = 1; n <= gamesCBase(source); ++n) {
        int32_t size = readGameRecord(record, source, n);
        clearError();
        if (size == 0) continue;
        auto offset = static_cast<size_t>(offsetGameCBase(source, n));
        records.all.push_back(cbf.substr(offset, static_cast<size_t>(size)));
        if (isDeletedCBase(source, n) == 0) records.unmarked.push_back(records.all.back());
    }
    freeGameRecord(record);
    closeCBase(source);
    return records;
}

// The written database is complete and back to back, and each of its records reads and is
// a byte-identical copy of an intact source record. Returns the records in index order.
std::vector<std::string> expectValidCopy(const std::string &output, const IntactRecords &source) {
    std::multiset<std::string> intact(source.all.begin(), source.all.end());
    std::vector<std::string> written;
    std::string cbi = readFile(output + ".cbi");
    std::string cbf = readFile(output + ".cbf");
    EXPECT_GE(cbi.size(), 8u);
    EXPECT_EQ(cbi.size() % 4, 0u);
    if (cbi.size() < 8 || cbi.size() % 4 != 0) return written;
    uint32_t games = slotAt(cbi, 0) - 1;
    EXPECT_EQ(cbi.size(), 4 * (size_t{games} + 2));
    if (cbi.size() != 4 * (size_t{games} + 2)) return written;
    uint32_t dataEnd = slotAt(cbi, games + 1) - games - 1;
    EXPECT_EQ(dataEnd, cbf.size());
    CBase *copy = openCBase(output.c_str(), "r");
    EXPECT_NE(copy, nullptr);
    if (copy == nullptr) return written;
    GameRecord *record = newGameRecord();
    uint32_t expected = 0;
    for (uint32_t n = 1; n <= games; ++n) {
        uint32_t entry = slotAt(cbi, n) - (n + 1);
        EXPECT_EQ(entry, expected) << "game " << n;
        int32_t size = readGameRecord(record, copy, static_cast<int32_t>(n));
        EXPECT_EQ(isError(), 0) << "game " << n;
        clearError();
        if (size == 0) break;
        written.push_back(cbf.substr(entry, static_cast<size_t>(size)));
        auto found = intact.find(written.back());
        EXPECT_NE(found, intact.end()) << "game " << n << " is no intact source record";
        if (found != intact.end()) intact.erase(found);
        expected = entry + static_cast<uint32_t>(size);
    }
    EXPECT_EQ(expected, dataEnd);
    freeGameRecord(record);
    closeCBase(copy);
    return written;
}

void expectMessages(const std::string &err, const std::vector<std::string> &messages) {
    for (const std::string &m : messages) {
        EXPECT_NE(err.find(m), std::string::npos) << "missing " << m << " in\n" << err;
    }
}

TEST_P(DamagedDatabase, EveryUtilitySurvivesWithItsMessages) {
    const Damage &d = GetParam();
    TempDir dir;
    writeDamaged(d, dir.file("db"));
    IntactRecords intact;
    if (!d.fatalOpen) intact = intactRecords(dir.file("db"));
    for (const Utility &u : utilities) {
        SCOPED_TRACE(u.program);
        std::vector<std::string> args = u.args;
        args.push_back("db");
        RunResult r = runProgram(binPath(u.program), args, inDirectory(dir.path()));
        if (d.fatalOpen) {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, d.recordMessages[0]);
            continue;
        }
        EXPECT_EQ(r.status, 0) << r.err;
        expectMessages(r.err, d.recordMessages);
        if (u.readsHeaders) expectMessages(r.err, d.headerMessages);
        if (u.decodesMoves) expectMessages(r.err, d.moveMessages);
        if (u.output == nullptr || r.status != 0) continue;
        std::vector<std::string> written = expectValidCopy(dir.file(u.output), intact);
        // zkmerge loses no game: every intact record without the deleted mark, in order.
        if (std::string(u.program) == "zkmerge") {
            EXPECT_EQ(written, intact.unmarked);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedDatabase, ::testing::ValuesIn(damages()),
                         [](const auto &info) { return std::string(info.param.title); });

// Random damage: bytes of a generated database overwritten, the game file cut short at
// random places. zkverify reports what it finds and always ends by itself with status 0, or
// with 1 after a fatal message; it never dies by a signal (or a sanitizer report).
TEST(RandomDamage, VerifyAlwaysEndsOnItsOwn) {
    TempDir dir;
    fixture::generateDatabase(dir.file("clean"), 40, 3);
    const std::string cbf = readFile(dir.file("clean.cbf"));
    const std::string cbi = readFile(dir.file("clean.cbi"));
    std::mt19937 random(11);
    for (int round = 0; round < 60; ++round) {
        std::string damagedCbf = cbf;
        std::string damagedCbi = cbi;
        for (int hits = 1 + static_cast<int>(random() % 8); hits > 0; --hits) {
            std::string &file = random() % 5 == 0 ? damagedCbi : damagedCbf;
            file[random() % file.size()] = static_cast<char>(random());
        }
        if (random() % 4 == 0) damagedCbf.resize(random() % damagedCbf.size());
        writeFile(dir.file("db.cbf"), damagedCbf);
        writeFile(dir.file("db.cbi"), damagedCbi);
        RunResult r =
            runProgram(binPath("zkverify"), {"-index", "-names", "db"}, inDirectory(dir.path()));
        EXPECT_TRUE(r.status == 0 || r.status == 1) << "round " << round << ": " << r.status;
        if (r.status == 1) {
            EXPECT_NE(r.err.find("Fatal"), std::string::npos) << r.err;
        }
        EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
