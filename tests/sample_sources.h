#pragma once

// Sources shared by the end-to-end tests of the analysis and of the report.

namespace karvo::testing {

/// A source with CR LF line ends and TABs: declarations, internal and external
/// calls, a quoted name, a CALL without its name followed by more calls, and
/// comment lines of both kinds. It calls POST on lines 3 and 8, PRINTER on
/// lines 5 and 11 and LOGERROR on line 13; CHECK is its own.
constexpr const char* kLedgerSource =
    "* LEDGER: POSTING RUN\r\n"
    " LEDGER: PROC OPTIONS(MAIN);\r\n"
    "\tCALL POST(ACCOUNT);\r\n"
    "\tCALL CHECK;\r\n"
    "\tCALL 'PRINTER';\r\n"
    "\tCALL\r\n"
    "\t  POST(TOTAL);\r\n"
    "\tCALL POST(TOTAL);\r\n"
    "* CALL HIDDEN;\r\n"
    " \\COMMENT CALL HIDDEN;\r\n"
    "\tCALL PRINTER;\r\n"
    " CHECK: PROC;\r\n"
    "\tCALL LOGERROR;\r\n"
    " END CHECK;\r\n"
    " END LEDGER;\r\n";

/// What the analysis of kLedgerSource shows after its progress text.
constexpr const char* kLedgerAnalysis =
    "--FOUND PROC\n"
    "--FOUND CALL\n"
    "--FOUND CALL\n"
    "--FOUND CALL\n"
    "--FOUND CALL\n"
    "--FOUND CALL\n"
    "--FOUND CALL\n"
    "--FOUND PROC\n"
    "--FOUND CALL\n"
    " ANALIZE STEP.2\n";

}  // namespace karvo::testing
