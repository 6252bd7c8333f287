/*
 * Runs ReadStatements over PL/I texts written as string literals and compares what it records with
 * results worked out by hand. TextFeed lexes one text and keeps the include requests; Read and
 * ReadDeclarations each drive the reader once to the end of a new feed and hand back the filled
 * scan, the latter with the declared names as well. Calls and Blocks turn a scan into one line of
 * text per call site or block, so that the table cases can state results as plain strings. The
 * other tests look into the scan, the declarations or the requests directly. Texts share no state,
 * since each reading has its own feed and scan.
 */
#include "scan/statement_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scan/byte_sources.h"
#include "scan/lexer.h"

namespace karvo::scan {
namespace {

/// The tokens of one text in free format, with the includes it asks for
/// kept rather than read.
class TextFeed final : public TokenFeed {
 public:
  explicit TextFeed(std::string text)
      : text_(std::move(text)), bytes_(text_, 7), lexer_(bytes_, Margins{}) {}

  // Fills in the token alone and leaves file as the caller has it, 0 by default; the expected
  // Locations below therefore all begin with 0.
  void Next(PlacedToken& token) override { lexer_.Next(token.token); }
  // Nothing is read in place here, so the reader goes straight on with the tokens after the
  // include statement. The vector comes by value, which is why its strings can be moved out.
  void Include(std::vector<IncludeRequest> members) override {
    for (IncludeRequest& member : members) requests.push_back(std::move(member));
  }

  // In the order the reader asks for them, added to with each Include call; complete only once
  // ReadStatements has returned.
  std::vector<IncludeRequest> requests;

 private:
  // The order of these three members matters: they are initialised as declared, bytes_ from text_
  // and lexer_ from bytes_. With text_ further down, bytes_ would be given a string not yet
  // constructed.
  std::string text_;
  TextBytes bytes_;
  Lexer lexer_;
};

// Reads the text to its end and drops the declared names ReadStatements returns. The feed dies on
// return, so what a test looks up in the scan must not point into the feed's text. A non-null
// requests has its former content replaced, not added to.
FileScan Read(const std::string& text, std::vector<IncludeRequest>* requests = nullptr) {
  TextFeed feed(text);
  FileScan scan;
  ReadStatements(feed, scan);
  if (requests) *requests = feed.requests;
  return scan;
}

/// What reading the text gives: the scan, and by block the names it declares.
struct Reading {
  FileScan scan;
  // Indexed like scan.blocks: declared[1] holds the names declared in the block numbered 1, and a
  // block without any still has its empty entry.
  std::vector<DeclaredNames> declared;
};

// Keeps both results of one reading together, because a Declaration's block number means something
// only beside the scan it was read with.
Reading ReadDeclarations(const std::string& text) {
  TextFeed feed(text);
  Reading reading;
  reading.declared = ReadStatements(feed, reading.scan);
  return reading;
}

/// The names the scan's calls call, by their numbers.
std::vector<std::string_view> NamesOf(const FileScan& scan) {
  // A RawCall's name is an index into this list. The views own no text, so the scan has to outlive
  // them; callers keep it in a local variable for that reason.
  return {scan.callNames.begin(), scan.callNames.end()};
}

// Gives a block a short name for the expected strings: "-" for no block, "BEGIN@" and its line for
// a begin block, otherwise its first name, or "?" if it has none. Two BEGINs on one line look the
// same here: both read BEGIN@1 in the case with THEN BEGIN and ON ERROR BEGIN.
std::string BlockName(const FileScan& scan, std::optional<std::uint32_t> block) {
  if (!block) return "-";
  // Copied into a vector to reach a block by its number; at() then throws on a number out of range
  // instead of reading past the end.
  const std::vector<Block> blocks(scan.blocks.begin(), scan.blocks.end());
  const Block& b = blocks.at(*block);
  if (b.kind == BlockKind::kBegin) return "BEGIN@" + std::to_string(b.at.line);
  return b.names.empty() ? "?" : b.names.front().name;
}

/// LINE:COLUMN NAME KIND [dynamic] in BLOCK, one per call site.
std::vector<std::string> Calls(const std::string& text) {
  const FileScan scan = Read(text);
  const std::vector<std::string_view> names = NamesOf(scan);
  std::vector<std::string> calls;
  for (const RawCall& call : scan.calls) {
    // For "CALL X;" this gives "1:6 X call in -": line and column count from 1, and the position
    // is that of the name, not of the CALL keyword. A name number out of range makes at() throw
    // and the test fail.
    calls.push_back(std::to_string(call.At().line) + ":" + std::to_string(call.At().column) + " " +
                    std::string(names.at(call.name)) + " " + KindName(call.kind) +
                    (call.DynamicForm() ? " dynamic" : "") + " in " + BlockName(scan, call.block));
  }
  return calls;
}

// One row of the table: what is printed when the comparison fails, and calls lists the expected
// sites in the order the scan holds them.
struct CallCase {
  const char* what;
  const char* text;
  std::vector<std::string> calls;
};

class CallSites : public testing::TestWithParam<CallCase> {};

TEST_P(CallSites, AreFoundWhereTheNameStands) {
  // Compares the whole list, so a site too many, a missing one or a changed order fails just as a
  // wrong position does.
  EXPECT_EQ(Calls(GetParam().text), GetParam().calls) << GetParam().what;
}

// Adjacent literals join without a line break, so columns run on across them. In the CICS case the
// first literal is 32 characters long and PAYSUB stands at column 57, just inside its quote, with
// the trailing blanks of the literal dropped. A program given by a literal is static, one given by
// a variable is dynamic; likewise :PNAME in SQL is dynamic and placed after its colon. Where a
// case declares its variables, it does so to keep them out of the list, since an undeclared name
// in an expression is reported as a function reference.
INSTANTIATE_TEST_SUITE_P(
    Statements, CallSites,
    testing::Values(
        CallCase{"a CALL outside every block", "CALL X;", {"1:6 X call in -"}},
        CallCase{"lower case, names whole",
                 "p: proc; call display_header_line; end;",
                 {"1:15 DISPLAY_HEADER_LINE call in P"}},
        CallCase{"the name on a later line",
                 "P: PROC;\n  CALL\n\n    LATER;\nEND;",
                 {"4:5 LATER call in P"}},
        CallCase{"after THEN and ELSE",
                 "P: PROC; DCL A BIT; IF A THEN CALL X; ELSE CALL Y; END;",
                 {"1:36 X call in P", "1:49 Y call in P"}},
        CallCase{"nested IF and ELSE IF",
                 "P: PROC; DCL (A, B) BIT; IF A THEN IF B THEN CALL X; ELSE IF A THEN CALL Y; "
                 "END;",
                 {"1:51 X call in P", "1:74 Y call in P"}},
        CallCase{"IF with an assignment-like condition is an IF",
                 "P: PROC; DCL X FIXED; IF (X) = 1 THEN CALL Y; END;",
                 {"1:44 Y call in P"}},
        CallCase{"keywords are not reserved: assignments",
                 "P: PROC; DCL (CALL, IF, DO) FIXED; CALL = 1; IF(1) = 2; CALL(2) = 3; DO = 4; "
                 "END;",
                 {}},
        CallCase{"compound assignment to CALL", "P: PROC; DCL CALL FIXED; CALL += 1; END;", {}},
        CallCase{"ON units",
                 "P: PROC; ON ERROR SNAP CALL H1; ON ENDFILE(SYSIN) CALL H2; ON ERROR SYSTEM; "
                 "ON CONDITION(MINE), ZERODIVIDE CALL H3; END;",
                 {"1:29 H1 call in P", "1:56 H2 call in P", "1:113 H3 call in P"}},
        CallCase{"SELECT, WHEN and OTHERWISE",
                 "P: PROC; DCL K FIXED; SELECT (K); WHEN (1) CALL A; WHEN (2, 3) CALL B; "
                 "OTHER CALL C; OTHERWISE CALL D; END; END;",
                 {"1:49 A call in P", "1:69 B call in P", "1:83 C call in P", "1:101 D call in P"}},
        CallCase{"labels and condition prefixes",
                 "L1: CALL A; L2 :L3: CALL B; HAND(7): CALL C; (SIZE, NOFOFL): CALL D; "
                 "(SIZE): L4: CALL E;",
                 {"1:10 A call in -", "1:26 B call in -", "1:43 C call in -", "1:67 D call in -",
                  "1:87 E call in -"}},
        CallCase{"qualified and subscripted references are dynamic by their form",
                 "P: PROC; DCL (I, X) FIXED; CALL A.B; CALL V(I)(X); CALL Q(I); CALL R->S; END;",
                 {"1:33 A.B call dynamic in P", "1:43 V call dynamic in P", "1:57 Q call in P",
                  "1:68 R->S call dynamic in P"}},
        CallCase{"arguments are read for function references",
                 "P: PROC; DCL X FIXED; CALL Q(F(X), X) TASK(T); END;",
                 {"1:28 Q call in P", "1:30 F function in P", "1:44 T function in P"}},
        CallCase{"FETCH lists; RELEASE is no call",
                 "P: PROC; DCL PT PTR; FETCH A, B SET(PT) TITLE('B1'), C; RELEASE A; END;",
                 {"1:28 A fetch in P", "1:31 B fetch in P", "1:54 C fetch in P"}},
        CallCase{"CICS LINK and XCTL, PROGRAM among the options",
                 "P: PROC; DCL (WS, PGM) CHAR(8); "
                 "EXEC CICS LINK PROGRAM('PAYSUB  ') COMMAREA(WS); "
                 "EXEC CICS XCTL COMMAREA(WS) PROGRAM(PGM); EXEC CICS RETURN; END;",
                 {"1:57 PAYSUB cics-link in P", "1:118 PGM cics-xctl dynamic in P"}},
        CallCase{"SQL CALL",
                 "P: PROC; EXEC SQL CALL SCH.PROC1(:A); EXEC SQL CALL :PNAME; END;",
                 {"1:24 SCH.PROC1 sql-call in P", "1:54 PNAME sql-call dynamic in P"}},
        CallCase{"names that are no call sites",
                 "P: PROC; GO TO L1; GOTO L2; LEAVE L3; ITERATE L4; SIGNAL CONDITION(C1); "
                 "REVERT ERROR; DEFAULT RANGE(*) FIXED; L5: FORMAT (A(5), X(2)); END;",
                 {}},
        CallCase{"expressions: targets, qualifiers and members are no references",
                 "P: PROC; X = F(Y) + G; S.T = H(1); PT->U = 0; Z = S.T + PT->U; END;",
                 {"1:14 F function in P", "1:16 Y function in P", "1:21 G function in P",
                  "1:30 H function in P", "1:57 PT function in P"}},
        CallCase{"the file of FILE(...) and format items are no references",
                 "P: PROC; READ FILE(F) INTO(R); PUT FILE(F) EDIT (A, E(B)) (A(5), X(2)) (C) "
                 "(F(3)); END;",
                 {"1:28 R function in P", "1:50 A function in P", "1:53 E function in P",
                  "1:55 B function in P", "1:73 C function in P"}},
        CallCase{"DO loop controls: the control variable and DO words",
                 "P: PROC; DO I = 1 TO F(N) BY 2 WHILE (G(X)); END; DO WHILE (H()); END; END;",
                 {"1:22 F function in P", "1:24 N function in P", "1:39 G function in P",
                  "1:41 X function in P", "1:61 H function in P"}},
        CallCase{"a DO inside parentheses opens nothing",
                 "P: PROC; PUT LIST ((A(I) DO I = 1 TO N)); END; CALL OUTSIDE;",
                 {"1:21 A function in P", "1:23 I function in P", "1:29 I function in P",
                  "1:38 N function in P", "1:53 OUTSIDE call in -"}},
        CallCase{"a BEGIN after THEN and an ON condition is a block",
                 "P: PROC; DCL A BIT; IF A THEN BEGIN; CALL X; END; ON ERROR BEGIN; CALL Y; "
                 "END; CALL Z; END;",
                 {"1:43 X call in BEGIN@1", "1:72 Y call in BEGIN@1", "1:85 Z call in P"}}));

TEST(FunctionReferences, AreDroppedWhereTheirBlockDeclaresThemAsData) {
  // V and EARLY are variables of OUTER, so their uses go, those before the
  // declaration and those inside INNER too; W is declared nowhere and
  // stays; INNER's own E ENTRY hides OUTER's variable E, and so does its
  // LATE ENTRY, declared after the use; the parameter PA and the built-in
  // SUBSTR go; an internal procedure stays.
  const std::string text =
      "OUTER: PROC(PA);\n"
      "  Z = EARLY;\n"
      "  DCL (V, E, EARLY, LATE) FIXED, SUBSTR BUILTIN;\n"
      "  INNER: PROC;\n"
      "    DCL E ENTRY;\n"
      "    X = V + W + E(1) + PA + SUBSTR(V, 1) + SIB(2) + EARLY;\n"
      "    Y = LATE(1);\n"
      "    DCL LATE ENTRY;\n"
      "  END INNER;\n"
      "  SIB: PROC(N) RETURNS(FIXED); DCL N FIXED; RETURN (N); END SIB;\n"
      "  Y = E + W + LATE;\n"
      "END OUTER;\n";
  EXPECT_EQ(Calls(text),
            (std::vector<std::string>{"6:13 W function in INNER", "6:17 E function in INNER",
                                      "6:44 SIB function in INNER", "7:9 LATE function in INNER",
                                      "11:11 W function in OUTER"}));
  // Each name the calls left give stands once; those of the uses dropped go.
  const FileScan scan = Read(text);
  const std::vector<std::string_view> kept = NamesOf(scan);
  // W is used in both blocks yet has one number. E and LATE lose their uses in OUTER but keep
  // their names through those in INNER.
  EXPECT_EQ(kept, (std::vector<std::string_view>{"W", "E", "SIB", "LATE"}));
}

TEST(FunctionReferences, OfAStatementTooLongToHoldAreReadInItsParts) {
  // 80,001 tokens: more than the reader holds of one statement.
  std::string text = "X = A0";
  // The start "X = A0" has 3 tokens and each of the 39,999 rounds adds 2, which makes 80,001
  // before the semicolon. Every name is different, so a lost or repeated part would show.
  for (int i = 1; i < 40000; ++i) text += "+A" + std::to_string(i);
  text += ";\nCALL AFTER;";
  const FileScan scan = Read(text);
  const std::vector<RawCall> calls(scan.calls.begin(), scan.calls.end());
  // A0 to A39999 give 40,000 references and CALL AFTER one more; X, the target, counts for
  // nothing. The check is an ASSERT because the lines below index up to 40000.
  ASSERT_EQ(calls.size(), 40001U);
  const std::vector<std::string_view> names = NamesOf(scan);
  EXPECT_EQ(names.at(calls[39999].name), "A39999");
  // find() counts from 0 and columns from 1, hence the + 1; offset and column agree because the
  // whole assignment stands on the first line.
  EXPECT_EQ(calls[39999].At().column, text.find("A39999") + 1);
  EXPECT_EQ(names.at(calls[40000].name), "AFTER");
  EXPECT_EQ(calls[40000].kind, CallKind::kCall);
}

/// NAMES KIND parent=PARENT LINE-ENDLINE [main], one per block.
std::vector<std::string> Blocks(const std::string& text) {
  const FileScan scan = Read(text);
  std::vector<std::string> blocks;
  for (const Block& block : scan.blocks) {
    std::string names;
    // Joins labels and ENTRY names with commas, as in "A,B,E1"; a block with no names is shown as
    // "-" below.
    for (const Entry& name : block.names) names += (names.empty() ? "" : ",") + name.name;
    // Whatever is neither a procedure nor a begin block is printed as a package.
    const char* kind = block.kind == BlockKind::kProcedure ? "proc"
                       : block.kind == BlockKind::kBegin   ? "begin"
                                                           : "package";
    blocks.push_back((names.empty() ? "-" : names) + " " + kind + " parent=" +
                     BlockName(scan, block.parent) + " " + std::to_string(block.at.line) + "-" +
                     std::to_string(block.endLine) + (block.main ? " main" : ""));
  }
  return blocks;
}

struct BlockCase {
  const char* what;
  const char* text;
  std::vector<std::string> blocks;
};

class BlockTree : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockTree, FollowsTheEnds) {
  // Whole lists are compared, in the order the blocks open, so a DO or SELECT group wrongly
  // recorded as a block fails too.
  EXPECT_EQ(Blocks(GetParam().text), GetParam().blocks) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Statements, BlockTree,
    testing::Values(
        BlockCase{"labels, ENTRY names and OPTIONS(MAIN)",
                  "A: B:PROC OPTIONS(MAIN);\nE1: ENTRY(X);\nI: PROCEDURE;\nEND I;\nEND A;",
                  {"A,B,E1 proc parent=- 1-5 main", "I proc parent=A 3-4"}},
        BlockCase{"END LABEL closes every unit up to the one it names",
                  "P: PROC;\nDO;\nQ: BEGIN;\nDO I = 1 TO 2;\nEND P;\nR: PROC;\nEND;",
                  {"P proc parent=- 1-5", "- begin parent=P 3-5", "R proc parent=- 6-7"}},
        BlockCase{"END LABEL naming no open unit closes the innermost",
                  "P: PROC;\nQ: PROC;\nEND NOSUCH;\nEND;",
                  {"P proc parent=- 1-4", "Q proc parent=P 2-3"}},
        BlockCase{"an END LABEL naming a group",
                  "P: PROC;\nL: DO;\nQ: PROC;\nEND L;\nEND P;",
                  {"P proc parent=- 1-5", "Q proc parent=P 3-4"}},
        BlockCase{"groups after THEN, ELSE, WHEN and OTHERWISE are closed by their ENDs",
                  "P: PROC;\nIF A THEN DO;\nEND;\nELSE DO;\nEND;\nSELECT;\nWHEN (B) DO;\n"
                  "END;\nOTHERWISE BEGIN;\nEND;\nEND;\nQ: PROC;\nEND;\nEND P;",
                  {"P proc parent=- 1-14", "- begin parent=P 9-10", "Q proc parent=P 12-13"}},
        BlockCase{"a package holds external procedures",
                  "PK: PACKAGE;\nP1: PROC;\nEND P1;\nEND PK;",
                  {"PK package parent=- 1-4", "P1 proc parent=PK 2-3"}},
        BlockCase{"blocks left open end at the last line read",
                  "P: PROC;\nQ: PROC;\nCALL X;\n\n",
                  {"P proc parent=- 1-3", "Q proc parent=P 2-3"}},
        BlockCase{"a PROC without a label is read as a BEGIN block",
                  "PROC;\nEND;",
                  {"- begin parent=- 1-2"}}));

// Plain ENTRY makes an entry constant, also when factored, as for L1 and L2. It becomes an entry
// variable with VARIABLE, BASED or INIT, with a dimension as for H, inside a structure as for G,
// or on a parameter as for PA. The parameter PC is declared nowhere and still counts as a
// variable.
TEST(Declarations, SayWhatEachNameIs) {
  const Reading reading = ReadDeclarations(
      "P: PROC(PA, PB, PC);\n"
      "DCL A FIXED, (B, C) ENTRY, D ENTRY VARIABLE, E GENERIC (E1 WHEN (FIXED)),\n"
      "    SUBSTR BUILTIN, F ENTRY EXT RETURNS (PTR), 1 S, 2 G ENTRY, 2 S2, 3 S3 FIXED,\n"
      "    H(10) ENTRY, J ENTRY BASED (PT), K ENTRY INIT (F), ((L1, L2) ENTRY, M) EXT,\n"
      "    PA ENTRY, PB FIXED;\n"
      "Q: PROC; END Q;\n"
      // A closed block keeps the declarations of the names called in it.
      "CALL A; CALL B; CALL C; CALL D; CALL E; CALL SUBSTR; CALL F; CALL S; CALL G;\n"
      "CALL S2; CALL S3; CALL H; CALL J; CALL K; CALL L1; CALL L2; CALL M; CALL PA;\n"
      "CALL PB; CALL PC; CALL Q;\n"
      "END P;\n");
  ASSERT_FALSE(reading.scan.blocks.empty());
  // The map sorts the names, so the order in which ForEach gives them does not matter, and its
  // keys are copies that do not depend on the views passed in.
  std::map<std::string, Declared> declared;
  reading.declared.at(0).ForEach([&](std::string_view name, const Declaration& declaration) {
    declared[std::string(name)] = declaration.what;
  });
  using D = Declared;
  const std::map<std::string, Declared> expected = {
      {"A", D::kVariable},      {"B", D::kEntry},         {"C", D::kEntry},
      {"D", D::kEntryVariable}, {"E", D::kEntryVariable}, {"SUBSTR", D::kBuiltin},
      {"F", D::kEntry},         {"S", D::kVariable},      {"G", D::kEntryVariable},
      {"S2", D::kVariable},     {"S3", D::kVariable},     {"H", D::kEntryVariable},
      {"J", D::kEntryVariable}, {"K", D::kEntryVariable}, {"L1", D::kEntry},
      {"L2", D::kEntry},        {"M", D::kVariable},      {"PA", D::kEntryVariable},
      {"PB", D::kVariable},     {"PC", D::kVariable},     {"Q", D::kProcedure}};
  // Equality of the maps also rules out extra names: E1, which stands only inside the GENERIC
  // description, must not turn up as declared.
  EXPECT_EQ(declared, expected);
  const Declaration* q = reading.declared[0].Find("Q");
  ASSERT_NE(q, nullptr);
  // P is block 0 and Q block 1, so a procedure's declaration points to the block it opens, while
  // the declaration itself is held by the block around it.
  EXPECT_EQ(q->block, 1U);
  EXPECT_EQ(q->at, (Location{0, 6, 1}));
}

TEST(Declarations, OfAnInternalProcedureAndItsEntriesStandInTheBlockAroundIt) {
  const Reading reading = ReadDeclarations(
      "P: PROC;\n"
      "  B: BEGIN;\n"
      "    Q: R: PROC;\n"
      "      QE: ENTRY;\n"
      "    END;\n"
      "    CALL Q; CALL R; CALL QE;\n"
      "  END;\n"
      "END;\n");
  // Blocks are numbered as they open: P is 0, B is 1 and the procedure labelled Q and R is 2. The
  // asserts on both sizes guard the indexing below.
  ASSERT_EQ(reading.scan.blocks.size(), 3U);
  ASSERT_EQ(reading.declared.size(), 3U);
  // Q, R and QE belong to B, the nearest block around the procedure. P's own name has no
  // surrounding block and so appears in no list.
  EXPECT_TRUE(reading.declared[0].empty());
  const DeclaredNames& declared = reading.declared[1];
  ASSERT_EQ(declared.size(), 3U);
  const Declaration* r = declared.Find("R");
  const Declaration* qe = declared.Find("QE");
  ASSERT_NE(r, nullptr);
  ASSERT_NE(qe, nullptr);
  // Each label keeps its own place: in "    Q: R: PROC;" Q is at column 5 and R at 8.
  EXPECT_EQ(r->at, (Location{0, 3, 8}));
  EXPECT_EQ(qe->at, (Location{0, 4, 7}));
  // An ENTRY opens no block, so QE points to the procedure it stands in, block 2.
  EXPECT_EQ(qe->block, 2U);
}

TEST(Declarations, ThatNoCallOfTheirBlockGivesGoAsTheBlockCloses) {
  // A is called and E used as a function: they stay. B's use is dropped as
  // data, and so is C's within INNER, once INNER's END finds it OUTER's; U
  // is never named: they go. INNER's V goes with INNER's END, though
  // OUTER's code goes on after it.
  const Reading reading = ReadDeclarations(
      "OUTER: PROC;\n"
      "  DCL (A, B, C) FIXED, (E, U) ENTRY;\n"
      "  INNER: PROC; DCL V FIXED; CALL A; Y = C(1); END INNER;\n"
      "  X = B + E(1);\n"
      "  CALL INNER;\n"
      "END OUTER;\n");
  ASSERT_EQ(reading.scan.blocks.size(), 2U);
  ASSERT_EQ(reading.declared.size(), 2U);
  std::map<std::string, Declared> outer;
  reading.declared[0].ForEach([&](std::string_view name, const Declaration& declaration) {
    outer[std::string(name)] = declaration.what;
  });
  // The only call of A stands in INNER, so a call from a nested block is enough to keep a
  // declaration of the outer one. INNER itself stays because OUTER calls it.
  EXPECT_EQ(outer, (std::map<std::string, Declared>{{"A", Declared::kVariable},
                                                    {"E", Declared::kEntry},
                                                    {"INNER", Declared::kProcedure}}));
  EXPECT_TRUE(reading.declared[1].empty());
}

TEST(Includes, AreAskedForWhereTheyStand) {
  std::vector<IncludeRequest> requests;
  // Both the %THEN and the %ELSE member are asked for, as the condition is not evaluated. What
  // stands between %P: PROC and %END P is passed over whole, so NOTME is neither included nor
  // called. On the last line the semicolon after FIELDS ends only the include; the declaration
  // goes on with 2 T FIXED.
  const FileScan scan = Read(
      "%INCLUDE A;\n"
      "%include lib(b), 'c.inc';\n"
      "%XINCLUDE D;\n"
      "EXEC SQL INCLUDE SQLCA;\n"
      "-INC E\n"
      "%IF X = 1 %THEN %INCLUDE F; %ELSE %INCLUDE G;\n"
      "%P: PROC (X) RETURNS (CHAR); %INCLUDE NOTME; CALL NOTME; %END P;\n"
      "%DCL V CHAR; %V = 'X'; %PAGE; CALL ME;\n"
      "DCL 1 S, %INCLUDE FIELDS; 2 T FIXED; CALL ME2;\n",
      &requests);
  std::vector<std::string> got;
  got.reserve(requests.size());
  for (const IncludeRequest& request : requests) {
    got.push_back(request.member + " " + IncludeKindName(request.kind) + " " +
                  std::to_string(request.at.line) + ":" + std::to_string(request.at.column));
  }
  // The place is the member's, not the statement's: in "%include lib(b), 'c.inc';" B is at 14,
  // inside the parentheses, and c.inc at 19, after the quote. A name is put in upper case, a
  // literal keeps its own.
  EXPECT_EQ(got,
            (std::vector<std::string>{"A include 1:10", "B include 2:14", "c.inc include 2:19",
                                      "D xinclude 3:11", "SQLCA sql 4:18", "E librarian 5:6",
                                      "F include 6:26", "G include 6:44", "FIELDS include 9:19"}));
  const std::vector<RawCall> calls(scan.calls.begin(), scan.calls.end());
  // ME and ME2 show that ordinary reading resumes after the preprocessor statements and after an
  // include in the middle of a declaration.
  ASSERT_EQ(calls.size(), 2U);
  const std::vector<std::string_view> names = NamesOf(scan);
  EXPECT_EQ(names.at(calls[0].name), "ME");
  EXPECT_EQ(names.at(calls[1].name), "ME2");
}

}  // namespace
}  // namespace karvo::scan

namespace karvo::scan {
namespace {

// How a CALL is written before its name: the nearest clause, label or prefix
// on the keyword's line, or nothing, and whether the name is on a later line.
TEST(StatementReaderForms, TellWhatStandsBeforeACall) {
  struct Case {
    const char* text;
    CallLead lead;
    bool laterLine;
  };
  // Only the CALL's own line counts: with THEN on the line before, the lead is kLineStart, not
  // kThen. The nearest item wins, so "THEN L1: CALL" gives kLabel. A CALL in column 1 is told
  // apart from one after blanks, and kStatement means that another statement ended on the same
  // line.
  const Case cases[] = {
      {" CALL X;", CallLead::kLineStart, false},
      {"CALL X;", CallLead::kColumnOne, false},
      {" IF A THEN CALL X;", CallLead::kThen, false},
      {" IF A THEN\n CALL X;", CallLead::kLineStart, false},
      {" IF A THEN; ELSE CALL X;", CallLead::kElse, false},
      {" ON ENDFILE(F) SNAP CALL X;", CallLead::kOn, false},
      {" SELECT; WHEN (1) CALL X; END;", CallLead::kWhen, false},
      {" SELECT; OTHER CALL X; END;", CallLead::kOtherwise, false},
      {" L1: L2: CALL X;", CallLead::kLabel, false},
      {" IF A THEN L1: CALL X;", CallLead::kLabel, false},
      {" (SIZE): CALL X;", CallLead::kPrefix, false},
      {" A = 1; CALL X;", CallLead::kStatement, false},
      {" A = 1;\n CALL X;", CallLead::kLineStart, false},
      {" CALL\n X;", CallLead::kLineStart, true},
      {" IF A THEN CALL /* name below */\n X;", CallLead::kThen, true},
  };
  for (const Case& c : cases) {
    const FileScan scan = Read(c.text);
    // Picks the first real CALL, since the scan may list other references before it, such as the
    // undeclared A of "IF A".
    const auto call = std::find_if(scan.calls.begin(), scan.calls.end(),
                                   [](const RawCall& raw) { return raw.kind == CallKind::kCall; });
    // An ASSERT, because the iterator is dereferenced next; a failure here also skips the
    // remaining cases.
    ASSERT_NE(call, scan.calls.end()) << c.text;
    EXPECT_EQ(call->form.Lead(), c.lead) << c.text;
    EXPECT_EQ(call->form.NameOnLaterLine(), c.laterLine) << c.text;
  }
}

// How a procedure statement is written: the keyword and its place, the
// blanks around the colon, several labels, and code before it on its line.
TEST(StatementReaderForms, TellHowAProcedureStatementIsWritten) {
  using F = ProcedureForm;
  // The bits are a mask of ProcedureForm flags, 0 for the plain form "P: PROC", and keyword is
  // where PROC or PROCEDURE starts, not the label.
  struct Case {
    const char* text;
    std::uint8_t bits;
    Location keyword;
  };
  // No case sets more than one flag, so each is tested by itself. In " P: PROC;" the label is at
  // column 2, the colon at 3 and the keyword at 5. A line break after the colon counts as a blank,
  // so that case has no flag, and a condition prefix such as (SIZE): counts as other code before
  // the statement.
  const Case cases[] = {
      {" P: PROC; END;", 0, {0, 1, 5}},
      {" P: PROCEDURE; END;", F::kProcedureWord, {0, 1, 5}},
      {" P:PROC; END;", F::kNoBlankAfterColon, {0, 1, 4}},
      {" P : PROC; END;", F::kBlankBeforeColon, {0, 1, 6}},
      {" P: Q: PROC; END;", F::kSeveralLabels, {0, 1, 8}},
      {" P:\n PROC; END;", 0, {0, 2, 2}},
      {" (SIZE): P: PROC; END;", F::kAfterOtherCode, {0, 1, 13}},
      {" A = 1; P: PROC; END;", F::kAfterOtherCode, {0, 1, 12}},
  };
  for (const Case& c : cases) {
    const FileScan scan = Read(c.text);
    ASSERT_EQ(scan.blocks.size(), 1U) << c.text;
    // The mask is compared as a whole, so a flag set beyond the expected one fails as well.
    EXPECT_EQ(scan.blocks.begin()->form.bits, c.bits) << c.text;
    EXPECT_EQ(scan.blocks.begin()->form.keyword, c.keyword) << c.text;
  }
}

}  // namespace
}  // namespace karvo::scan
