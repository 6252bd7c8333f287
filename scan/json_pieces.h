#pragma once

#include <cstddef>
#include <functional>
#include <ostream>

#include <nlohmann/json.hpp>

namespace karvo::scan {

/// Writes an array of count elements as dump(2) writes it inside depth
/// containers, making element(0), element(1), ... in turn, each once and
/// written before the next is made, so that the array is never held whole:
/// the JSON of a 70 MB file's graph took 511 MB as one value.
void WriteJsonArray(std::size_t count,
                    const std::function<nlohmann::ordered_json(std::size_t)>& element, int depth,
                    std::ostream& out);

}  // namespace karvo::scan
