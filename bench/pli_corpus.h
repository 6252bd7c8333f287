#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "corpus.h"

namespace karvo::bench {

/// How a generated PL/I text is laid out: fixed, as 80-column records with
/// the text in columns 2 to 72 and a sequence number in columns 73 to 80,
/// or free, lines of any length with LF or (one source in four) CR LF ends.
enum class PliFormat { kFixed, kFree };

/// What a generated source needs to know of the set it belongs to: its
/// format, and its place among the set's sources, from which the names of
/// the procedures of the other sources follow, so that calls between
/// sources resolve within the set.
struct PliSourceSpot {
  PliFormat format = PliFormat::kFree;
  std::uint32_t file = 0;
  std::uint32_t files = 1;
};

/// The number of include members the sources name, and member `member`'s
/// name (upper case, at most 8 characters; the generator writes it to a
/// file of that name with the extension ".inc").
std::uint32_t PliMemberCount();
std::string_view PliMemberName(std::uint32_t member);

/// Appends one PL/I source as it is written to out: external procedures with
/// internal ones nested in them, declaration lists (factored, structures with
/// level numbers, ENTRY and BUILTIN declarations), %INCLUDE of the members
/// above, CALL statements alone, after THEN, ELSE, WHEN, OTHERWISE, ON and
/// labels, function references, EXEC CICS LINK, EXEC SQL CALL and FETCH;
/// comments, some spanning lines, make a third of the bytes or more, and
/// strings with doubled quotes span lines. Each external procedure is upper
/// or lower case. Stops after the first procedure to end at or past
/// byteTarget appended bytes.
void AppendPliSource(std::string& out, Random& random, const PliSourceSpot& spot,
                     std::size_t byteTarget);

/// Appends include member `member` to out: a commented structure
/// declaration with level numbers and a few ENTRY declarations.
void AppendPliMember(std::string& out, Random& random, PliFormat format, std::uint32_t member);

}  // namespace karvo::bench
