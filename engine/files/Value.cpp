// SPDX-License-Identifier: MIT
#include "engine/files/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// Reads a stored value as whichever type the caller asks for: a conversion switches on the stored
// type, reads the matching field and gives 0, false or empty text where it has no reading. When
// text is read as a number or a boolean, it is tested by isTrueText() first and then parsed by the
// C library, so "yes" reads as 1. The two constants stand in for a container the value does not
// hold, which lets the const accessors return references.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// Only these exact spellings match: "yEs" goes on to number parsing and reads as 0.
bool isTrueText(const std::string& s) { return s == "true" || s == "TRUE" || s == "True" || s == "yes" || s == "YES"; }

}  // namespace

bool Value::asBool() const {
    switch (type_) {
    case Type::Boolean:
    case Type::Integer: return int_ != 0;
    case Type::Real: return real_ != 0.0;
    case Type::String:
        if (isTrueText(string_)) return true;
        // Text that does not start with a number parses as 0, so "no" and "false" are false. "0.5"
        // is true, although asInt64() gives 0 for it.
        return std::strtod(string_.c_str(), nullptr) != 0.0;
    default: return false;
    }
}

std::int64_t Value::asInt64() const {
    switch (type_) {
    case Type::Boolean:
    case Type::Integer: return int_;
    case Type::Real:
        // NaN and out-of-range reals have no integer meaning; casting them is undefined.
        if (!std::isfinite(real_) || std::fabs(real_) > 9.2e18) return 0;
        return static_cast<std::int64_t>(real_);
    case Type::String: {
        if (isTrueText(string_)) return 1;
        const char* text = string_.c_str();
        char* end = nullptr;
        // Base 10 keeps leading zeros decimal: "010" is 10. Text too large for 64 bits saturates
        // at the long long limits.
        long long whole = std::strtoll(text, &end, 10);
        // "3.5" or "1e3": fall back to the real reading.
        if (end && (*end == '.' || *end == 'e' || *end == 'E')) {
            double d = std::strtod(text, nullptr);
            if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return 0;
            return static_cast<std::int64_t>(d);
        }
        return whole;
    }
    default: return 0;
    }
}

double Value::asDouble() const {
    switch (type_) {
    case Type::Boolean:
    case Type::Integer: return static_cast<double>(int_);
    case Type::Real: return real_;
    case Type::String:
        if (isTrueText(string_)) return 1.0;
        return std::strtod(string_.c_str(), nullptr);
    default: return 0.0;
    }
}

std::string Value::asString() const {
    switch (type_) {
    case Type::Boolean: return int_ ? "true" : "false";
    case Type::Integer: return std::to_string(int_);
    case Type::Real: {
        // Shortest text that reads back as the same double: 0.1 stays "0.1".
        char buffer[32];
#ifdef __cpp_lib_to_chars
        auto result = std::to_chars(buffer, buffer + sizeof buffer, real_);
        return std::string(buffer, result.ptr);
#else
        // Standard libraries without floating-point to_chars (the browser build's).
        for (int digits = 1; digits < 17; ++digits) {
            std::snprintf(buffer, sizeof buffer, "%.*g", digits, real_);
            if (std::strtod(buffer, nullptr) == real_) return buffer;
        }
        std::snprintf(buffer, sizeof buffer, "%.17g", real_);
        return buffer;
#endif
    }
    case Type::String:
    case Type::Date:
    case Type::Data: return string_;
    default: return "";
    }
}

// The reference points into this value or at the shared constant, so it must not outlive the
// value.
const ValueVector& Value::asValueVector() const { return type_ == Type::Array ? array_ : kEmptyVector; }

const ValueMap& Value::asValueMap() const { return type_ == Type::Dictionary ? map_ : kEmptyMap; }

ValueVector& Value::asValueVector() {
    // A mutable view of a non-array would let callers write into a shared empty vector.
    if (type_ != Type::Array) {
        *this = Value(ValueVector{});
    }
    // An existing array comes back untouched, while a converted value has lost the text or number
    // it held.
    return array_;
}

ValueMap& Value::asValueMap() {
    if (type_ != Type::Dictionary) {
        *this = Value(ValueMap{});
    }
    return map_;
}

}  // namespace engine
