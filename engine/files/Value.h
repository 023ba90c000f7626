// SPDX-License-Identifier: MIT
#pragma once
// A typed value as read from a property list: dictionary, array, string, integer, real,
// boolean, date or data. Numbers and booleans convert freely on read, as asset tools mix them.

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueMap = std::map<std::string, Value>;
using ValueVector = std::vector<Value>;

class Value {
public:
    enum class Type { None, Boolean, Integer, Real, String, Date, Data, Array, Dictionary };

    Value() = default;
    explicit Value(bool b) : type_(Type::Boolean), int_(b ? 1 : 0), real_(b ? 1.0 : 0.0) {}
    explicit Value(std::int64_t i) : type_(Type::Integer), int_(i), real_(static_cast<double>(i)) {}
    explicit Value(int i) : Value(static_cast<std::int64_t>(i)) {}
    explicit Value(double d) : type_(Type::Real), int_(truncated(d)), real_(d) {}
    explicit Value(std::string s, Type t = Type::String) : type_(t), string_(std::move(s)) {}
    explicit Value(const char* s) : Value(std::string(s)) {}
    explicit Value(ValueVector v) : type_(Type::Array), array_(std::move(v)) {}
    explicit Value(ValueMap m) : type_(Type::Dictionary), map_(std::move(m)) {}

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::None; }

    // Conversions: numbers and booleans to each other; strings parsed ("1", "true", "3.5");
    // anything else gives 0 / false / "".
    bool asBool() const;
    std::int64_t asInt64() const;
    // Saturated at the int range, never wrapped.
    int asInt() const {
        const std::int64_t v = asInt64();
        return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
    }
    // Low 32 bits, for masks written as 4294967295.
    std::uint32_t asUnsignedBits() const { return static_cast<std::uint32_t>(asInt64()); }
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    // String text; numbers are formatted, booleans give "true"/"false".
    std::string asString() const;

    // Empty containers when the value is of another type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    // The mutable forms turn a value of another type into an empty container first, so
    // what the caller adds is kept.
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    // Raw bytes of a <data> element (base64 already decoded).
    const std::string& asData() const { return string_; }

private:
    // NaN, infinities and reals beyond 64 bits have no integer; casting them is undefined.
    static constexpr std::int64_t truncated(double d) {
        return (d == d && d > -9.2e18 && d < 9.2e18) ? static_cast<std::int64_t>(d) : 0;
    }

    Type type_ = Type::None;
    std::int64_t int_ = 0;
    double real_ = 0.0;
    std::string string_;
    ValueVector array_;
    ValueMap map_;
};

}  // namespace engine
