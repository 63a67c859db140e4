// The generator's one failure: a message naming the element or file at fault. mkassets
// prints it and fails the build.
#pragma once

#include <stdexcept>
#include <string>

namespace assets {

class AssetError : public std::runtime_error {
public:
    explicit AssetError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace assets
