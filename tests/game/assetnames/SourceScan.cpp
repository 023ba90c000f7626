// SPDX-License-Identifier: MIT
#include "SourceScan.h"
#include "game/level/Levels.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

namespace assetscan {

namespace {

// Finds, by text search alone, the asset file names and body names that C++ sources write as
// string literals. parseSource comes first: it blanks comments and masks the insides of literals
// without changing the text's length, so one offset serves both the code and its literals. scan
// then gathers struct layouts and body parameters from every source before it judges each literal
// by the characters and brackets around it. Names that can't be worked out from the text go to a
// separate list with their place. The bracket helpers rely on the masking, since they count each
// bracket they meet.
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The size test comes first because the subtraction would wrap round for a string shorter than the
// tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Only the searched text is lowered, so the needle must already be in lower case.
bool containsNoCase(std::string s, const std::string& lowerNeedle) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s.find(lowerNeedle) != std::string::npos;
}

std::string trim(std::string_view s) {
    // On text that is all spaces, b runs up to e and the result is empty.
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// Offset of the last non-space character before `pos`, or npos.
std::size_t prevNonSpace(const std::string& code, std::size_t pos) {
    // The character at `pos` itself is not looked at, so a caller passes the position of a token
    // to get what stands before it.
    while (pos > 0) {
        --pos;
        if (!std::isspace(static_cast<unsigned char>(code[pos]))) return pos;
    }
    return std::string::npos;
}

std::size_t nextNonSpace(const std::string& code, std::size_t pos) {
    while (pos < code.size() && std::isspace(static_cast<unsigned char>(code[pos]))) ++pos;
    // With nothing left this is code.size(), not npos as in prevNonSpace, so callers compare with
    // the size before they index.
    return pos;
}

// The identifier (last component of a qualified name) ending at `last` inclusive.
std::string identifierEndingAt(const std::string& code, std::size_t last) {
    // Taking npos lets callers pass the result of prevNonSpace straight in; they get an empty name
    // when nothing precedes.
    if (last == std::string::npos || !isIdentChar(code[last])) return {};
    std::size_t b = last;
    while (b > 0 && isIdentChar(code[b - 1])) --b;
    return code.substr(b, last - b + 1);
}

// Angle brackets are left out because '<' and '>' are also comparisons; splitTopLevel counts them
// only on request.
bool isOpener(char c) { return c == '(' || c == '[' || c == '{'; }
bool isCloser(char c) { return c == ')' || c == ']' || c == '}'; }

// Offset of the bracket matching the closer at `close`, walking back; npos if unbalanced.
std::size_t matchBackward(const std::string& code, std::size_t close) {
    int depth = 0;
    // Starts on the closer itself, which brings the depth to 1. In "(a[1])" from offset 5 the
    // depth goes 1, 2 at ']', 1 at '[', and 0 at offset 0, which is returned. The three bracket
    // kinds share one depth and are not checked against each other.
    for (std::size_t i = close + 1; i-- > 0;) {
        if (isCloser(code[i]))
            ++depth;
        else if (isOpener(code[i]) && --depth == 0)
            return i;
    }
    return std::string::npos;
}

std::size_t matchForward(const std::string& code, std::size_t open) {
    int depth = 0;
    // `open` must be the offset of an opener, so that the depth is 1 before the first closer is
    // met.
    for (std::size_t i = open; i < code.size(); ++i) {
        if (isOpener(code[i]))
            ++depth;
        else if (isCloser(code[i]) && --depth == 0)
            return i;
    }
    return std::string::npos;
}

// Top-level pieces of the text between an opener and its closer, split at commas.
struct Piece {
    // Half-open range of offsets into the code, with surrounding spaces still included.
    std::size_t begin, end;
};
// The brackets at `open` and `close` are not part of any piece. "(a, f(b, c))" splits into "a" and
// " f(b, c)", because the inner comma is at depth 1. With `angles` set, commas between template
// arguments are protected the same way; a '>' at depth 0, as in "->", is ignored so the depth
// can't go negative.
std::vector<Piece> splitTopLevel(const std::string& code, std::size_t open, std::size_t close, char separator,
                                 bool angles = false) {
    std::vector<Piece> pieces;
    int depth = 0;
    std::size_t start = open + 1;
    for (std::size_t i = open + 1; i < close; ++i) {
        const char c = code[i];
        if (isOpener(c) || (angles && c == '<'))
            ++depth;
        else if (isCloser(c) || (angles && c == '>' && depth > 0))
            --depth;
        else if (c == separator && depth == 0) {
            pieces.push_back({start, i});
            start = i + 1;
        }
    }
    // "()" gives no pieces, while a trailing separator gives a last, blank piece: "(a,)" has two.
    // Callers that count elements see that blank one too.
    if (!trim(std::string_view(code).substr(start, close - start)).empty() || !pieces.empty())
        pieces.push_back({start, close});
    return pieces;
}

// Where a literal stands: inside which bracket, as which element, and whether it is the whole
// element.
struct Context {
    char opener = 0;
    std::size_t openPos = std::string::npos;
    std::size_t closePos = std::string::npos;
    std::size_t index = 0;
    bool whole = false;
    std::vector<Piece> elements;
};

// Walks back from the literal to the nearest bracket still open. A ';' on the way at the same
// level means the literal belongs to a statement and not to a list, so there is no context.
std::optional<Context> contextOf(const Source& src, const Literal& lit) {
    const std::string& code = src.code;
    int depth = 0;
    std::size_t i = lit.begin;
    while (i-- > 0) {
        const char c = code[i];
        if (isCloser(c))
            ++depth;
        else if (isOpener(c)) {
            if (depth == 0) break;
            --depth;
        } else if (c == ';' && depth == 0)
            return std::nullopt;
    }
    // The loop's last decrement wraps i to npos when the start of the text is reached without an
    // open bracket.
    if (i == std::string::npos) return std::nullopt;
    Context ctx;
    ctx.opener = code[i];
    ctx.openPos = i;
    ctx.closePos = matchForward(code, i);
    if (ctx.closePos == std::string::npos) return std::nullopt;
    ctx.elements = splitTopLevel(code, ctx.openPos, ctx.closePos, ',');
    for (std::size_t k = 0; k < ctx.elements.size(); ++k) {
        const Piece& p = ctx.elements[k];
        if (lit.begin >= p.begin && lit.end <= p.end) {
            ctx.index = k;
            // Both sides are masked text, so they agree only when the element is nothing but the
            // literal. In `f(1, "ab")` the index is 1 and whole is true; in `f("ab" + x)` whole is
            // false.
            ctx.whole = trim(std::string_view(code).substr(p.begin, p.end - p.begin)) ==
                        code.substr(lit.begin, lit.end - lit.begin);
            return ctx;
        }
    }
    return std::nullopt;
}

bool elementIsLiteral(const Source& src, const Piece& p) {
    const std::string text = trim(std::string_view(src.code).substr(p.begin, p.end - p.begin));
    // Quotes inside a literal have been masked by parseSource, so exactly two quotes mean a single
    // literal. Two adjacent literals have four and are refused.
    return text.size() >= 2 && text.front() == '"' && text.back() == '"' &&
           std::count(text.begin(), text.end(), '"') == 2;
}

// Other is the loose kind: elementFits lets it take anything except a string literal.
enum class FieldKind { String, Number, Other };
struct Field {
    std::string name;
    FieldKind kind;
};
struct StructShape {
    std::string name;
    std::vector<Field> fields;
};

// A substring test, so views, references and containers of strings count as strings as well.
bool isStringType(const std::string& type) {
    return type.find("string") != std::string::npos || type.find("char*") != std::string::npos ||
           type.find("char *") != std::string::npos;
}

FieldKind kindOfType(std::string type) {
    if (isStringType(type)) return FieldKind::String;
    // The qualifiers are removed in this order, so "const std::uint8_t" becomes "uint8_t" and is
    // found in the set. A spelling not in the set, such as "unsigned int", falls to Other.
    if (type.rfind("const ", 0) == 0) type = type.substr(6);
    if (type.rfind("std::", 0) == 0) type = type.substr(5);
    static const std::set<std::string> numbers{"float",    "double",   "int",      "bool",    "unsigned", "long",
                                               "short",    "int8_t",   "int16_t",  "int32_t", "int64_t",  "uint8_t",
                                               "uint16_t", "uint32_t", "uint64_t", "size_t"};
    return numbers.count(type) ? FieldKind::Number : FieldKind::Other;
}

// Whether an initialiser element can stand for a field of this kind. Numbers are literals,
// constants or arithmetic on them, never a call or a nested brace list.
bool elementFits(const std::string& element, bool isLiteral, FieldKind kind) {
    // A string field accepts only a literal; a named constant in its place makes the whole record
    // fail to match.
    if (kind == FieldKind::String) return isLiteral;
    if (isLiteral) return false;
    if (kind == FieldKind::Other) return true;
    // The allowed characters admit "2 * kSize" and "-1.5f" but no bracket, which is what keeps out
    // calls and brace lists. A blank element passes.
    return std::all_of(element.begin(), element.end(), [](char c) {
        return isIdentChar(c) || std::isspace(static_cast<unsigned char>(c)) ||
               std::string(".+-*/:").find(c) != std::string::npos;
    });
}

// The name declared by "type name = init" / "type name{init}" / "name": the last identifier
// before any initialiser or array bound.
std::string declaredName(const std::string& declarator, std::string* typeOut) {
    // For "std::map<int, int> m = x" the cut falls at '=', leaving the name "m" and the type
    // "std::map<int, int>". For "int grid[4]" it falls at '[', giving "grid" and "int". The depth
    // keeps anything between angle brackets from ending the declarator early.
    std::size_t cut = declarator.size();
    int depth = 0;
    for (std::size_t i = 0; i < declarator.size(); ++i) {
        const char c = declarator[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && (c == '=' || c == '{' || c == '[')) {
            cut = i;
            break;
        }
    }
    const std::string left = trim(std::string_view(declarator).substr(0, cut));
    std::size_t e = left.size();
    while (e > 0 && !isIdentChar(left[e - 1])) --e;
    std::size_t b = e;
    while (b > 0 && isIdentChar(left[b - 1])) --b;
    // A lone name leaves the type empty. structShapes and bodyParameters both depend on that, the
    // first for later declarators and the second to tell arguments from parameters.
    if (typeOut) *typeOut = trim(std::string_view(left).substr(0, b));
    return left.substr(b, e - b);
}

// Collects the fields of each struct in declaration order, since scan matches brace lists to them
// by position. The search resumes just after each "struct" keyword and not after its closing
// brace, so nested structs get a shape of their own.
std::vector<StructShape> structShapes(const std::vector<Source>& sources) {
    std::vector<StructShape> shapes;
    for (const Source& src : sources) {
        const std::string& code = src.code;
        for (std::size_t at = code.find("struct"); at != std::string::npos; at = code.find("struct", at + 6)) {
            // Refuses "struct" as part of a longer word. At the very end of the text, code[at + 6]
            // is the string's terminating null, which is not a space.
            if ((at > 0 && isIdentChar(code[at - 1])) || !std::isspace(static_cast<unsigned char>(code[at + 6])))
                continue;
            std::size_t p = nextNonSpace(code, at + 6);
            std::size_t nameEnd = p;
            while (nameEnd < code.size() && isIdentChar(code[nameEnd])) ++nameEnd;
            const std::size_t brace = nextNonSpace(code, nameEnd);
            // A brace must follow the name directly, so a struct with a base class gets no shape
            // either.
            if (nameEnd == p || brace >= code.size() || code[brace] != '{') continue;  // forward declaration
            const std::size_t close = matchForward(code, brace);
            if (close == std::string::npos) continue;
            StructShape shape{code.substr(p, nameEnd - p), {}};
            for (const Piece& decl : splitTopLevel(code, brace, close, ';')) {
                std::string text = trim(std::string_view(code).substr(decl.begin, decl.end - decl.begin));
                // Pieces end only at ';', so an access label is stuck to the front of the
                // declaration after it and has to be cut off first.
                for (const char* access : {"public:", "private:", "protected:"})
                    if (text.rfind(access, 0) == 0)
                        text = trim(std::string_view(text).substr(std::string(access).size()));
                if (text.empty() || text.rfind("static", 0) == 0 || text.rfind("using", 0) == 0 ||
                    text.rfind("friend", 0) == 0 || text.rfind("enum", 0) == 0 || text.rfind("struct", 0) == 0 ||
                    text.rfind("class", 0) == 0 || text.rfind("typedef", 0) == 0 || text.back() == '}')
                    continue;
                // Functions: a parenthesis before any initialiser, outside template arguments.
                std::string first;
                std::string type;
                // splitTopLevel expects an opener and a closer around its text, so the declaration
                // is given a pair. "int a = 1, b = 2" then yields "int a = 1" and " b = 2".
                const std::string wrapped = "(" + text + ")";
                const auto declarators = splitTopLevel(wrapped, 0, wrapped.size() - 1, ',', true);
                if (declarators.empty()) continue;
                first = wrapped.substr(declarators[0].begin, declarators[0].end - declarators[0].begin);
                bool function = false;
                int depth = 0;
                // "int f(int)" reaches '(' at depth 0 and is a function. "std::function<void(int)>
                // cb" has its parenthesis at depth 1, and "int n = g(2)" stops at '=' first, so
                // both stay fields.
                for (char c : first) {
                    if (c == '<')
                        ++depth;
                    else if (c == '>')
                        --depth;
                    else if (depth == 0 && (c == '=' || c == '{'))
                        break;
                    else if (depth == 0 && c == '(')
                        function = true;
                }
                if (function) continue;
                for (std::size_t k = 0; k < declarators.size(); ++k) {
                    std::string t;
                    const std::string d =
                        wrapped.substr(declarators[k].begin, declarators[k].end - declarators[k].begin);
                    const std::string name = declaredName(d, &t);
                    // Only the first declarator carries the type, and the others share it: in
                    // "float x, y" the text for y has no type of its own, yet both become Number.
                    if (k == 0) type = t;
                    if (!name.empty()) shape.fields.push_back({name, kindOfType(type)});
                }
            }
            if (!shape.fields.empty()) shapes.push_back(std::move(shape));
        }
    }
    return shapes;
}

// (function name, parameter index) pairs whose parameter holds a body name.
std::set<std::pair<std::string, std::size_t>> bodyParameters(const std::vector<Source>& sources) {
    std::set<std::pair<std::string, std::size_t>> found;
    for (const Source& src : sources) {
        const std::string& code = src.code;
        for (std::size_t open = code.find('('); open != std::string::npos; open = code.find('(', open + 1)) {
            const std::string fn = identifierEndingAt(code, prevNonSpace(code, open));
            if (fn.empty()) continue;
            const std::size_t close = matchForward(code, open);
            if (close == std::string::npos) continue;
            const auto params = splitTopLevel(code, open, close, ',', true);
            for (std::size_t k = 0; k < params.size(); ++k) {
                std::string type;
                const std::string param = code.substr(params[k].begin, params[k].end - params[k].begin);
                const std::string name = declaredName(param, &type);
                // A bare argument such as `bodyName` has an empty type, which keeps calls out.
                // "void spawn(int x, const std::string& bodyName)" adds {"spawn", 1}.
                if (!type.empty() && isStringType(type) && containsNoCase(name, "body")) found.insert({fn, k});
            }
        }
    }
    return found;
}

// Offsets and lengths of the %d / %i conversions of a printf format, in order.
std::vector<std::pair<std::size_t, std::size_t>> printfNumbers(const std::string& s) {
    // "level%d-%d.png" gives the pairs {5, 2} and {8, 2}. Digits between '%' and the letter count
    // towards the length, so "%03d" has length 4.
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') continue;
        std::size_t j = i + 1;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        if (j < s.size() && (s[j] == 'd' || s[j] == 'i')) found.emplace_back(i, j - i + 1);
        // Resuming after the examined character means the second '%' of "%%" can't begin a
        // conversion.
        i = j;
    }
    return found;
}

// The format with its numbers filled in, last first so earlier offsets hold.
std::string fillNumbers(std::string s, const std::vector<std::pair<std::size_t, std::size_t>>& at,
                        const std::vector<int>& values) {
    // `values` needs at least one entry for each conversion. With 3 and 1, "level%d-%d.png" first
    // becomes "level%d-1.png" and then "level3-1.png"; the other order could shift the second
    // offset.
    for (std::size_t k = at.size(); k-- > 0;) s.replace(at[k].first, at[k].second, std::to_string(values[k]));
    return s;
}

const Literal* literalEndingAt(const Source& src, std::size_t lastQuote) {
    // A literal's end is one past its closing quote. The pointer returned refers into
    // src.literals, so it lasts only while that vector is left unchanged.
    for (const Literal& l : src.literals)
        if (l.end == lastQuote + 1) return &l;
    return nullptr;
}

std::string place(const Source& src, const Literal& lit) { return src.where + ":" + std::to_string(lit.line); }

// For a literal preceded by the '+' at `plus`: the literal in front of `"prefix" + std::to_string(...)`,
// when that is exactly what comes before; nullptr otherwise.
const Literal* numberedPrefix(const Source& src, std::size_t plus) {
    // Reads the expression from right to left: the closing parenthesis, its opener, to_string with
    // or without std::, a '+', and then the closing quote of the prefix. The first token that
    // differs ends the attempt.
    const std::string& code = src.code;
    const std::size_t close = prevNonSpace(code, plus);
    if (close == std::string::npos || code[close] != ')') return nullptr;
    const std::size_t open = matchBackward(code, close);
    if (open == std::string::npos) return nullptr;
    const std::size_t fnLast = prevNonSpace(code, open);
    if (identifierEndingAt(code, fnLast) != "to_string") return nullptr;
    std::size_t fnStart = fnLast + 1 - std::string("to_string").size();
    if (fnStart >= 5 && code.compare(fnStart - 5, 5, "std::") == 0) fnStart -= 5;
    const std::size_t joiner = prevNonSpace(code, fnStart);
    if (joiner == std::string::npos || code[joiner] != '+') return nullptr;
    const std::size_t quote = prevNonSpace(code, joiner);
    const Literal* prefix = quote == std::string::npos ? nullptr : literalEndingAt(src, quote);
    if (!prefix) return nullptr;
    // A longer chain ("a" + x + "b" + std::to_string(n) + ...) is not this pattern.
    const std::size_t beforePrefix = prevNonSpace(code, prefix->begin);
    return beforePrefix != std::string::npos && code[beforePrefix] == '+' ? nullptr : prefix;
}

}  // namespace

// One pass over the text that records each literal and overwrites characters in place. Nothing is
// inserted or removed and newlines survive, so offsets and line numbers still match the original
// text.
Source parseSource(std::string_view text, std::string where) {
    Source src;
    src.where = std::move(where);
    src.code.assign(text);
    std::string& code = src.code;
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = code.size();
    auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < n; ++k)
            if (code[k] != '\n') code[k] = ' ';
    };
    while (i < n) {
        const char c = code[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < n && code[i + 1] == '/') {
            std::size_t e = code.find('\n', i);
            if (e == std::string::npos) e = n;
            blank(i, e);
            // Stops on the newline and not after it, so that the next turn of the loop counts the
            // line.
            i = e;
        } else if (c == '/' && i + 1 < n && code[i + 1] == '*') {
            std::size_t e = code.find("*/", i + 2);
            e = e == std::string::npos ? n : e + 2;
            line += static_cast<int>(std::count(code.begin() + static_cast<long>(i),
                                                code.begin() + static_cast<long>(e), '\n'));
            blank(i, e);
            i = e;
        } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(code[i - 1])) && i + 1 < n &&
                                  std::isxdigit(static_cast<unsigned char>(code[i + 1])) && code[i - 1] != '(')) {
            // A character literal; digit separators (1'000) are left alone.
            std::size_t e = i + 1;
            while (e < n && code[e] != '\'' && code[e] != '\n') e += code[e] == '\\' ? 2 : 1;
            // Hides a quote or bracket held in a character literal, which would otherwise start a
            // string or upset the bracket depth.
            for (std::size_t k = i + 1; k < e && k < n; ++k) code[k] = '_';
            i = e + 1;
        } else if (c == '"') {
            Literal lit;
            lit.begin = i;
            // Taken before the literal is read, so one that spans several lines is reported at the
            // line where it starts.
            lit.line = line;
            // The R must stand alone or follow an encoding prefix such as u8, u, U or L; an
            // identifier that merely ends in R doesn't make the string raw.
            const bool raw = i > 0 && code[i - 1] == 'R' &&
                             (i < 2 || !isIdentChar(code[i - 2]) || code[i - 2] == '8' || code[i - 2] == 'u' ||
                              code[i - 2] == 'U' || code[i - 2] == 'L');
            std::size_t e;
            if (raw) {
                const std::size_t paren = code.find('(', i);
                // For R"x(abc)x" the delimiter is built as `)x"`, so a parenthesis or quote within
                // the text doesn't end the literal. If it is never found, the literal runs to the
                // end of the text.
                const std::string delim = ")" + code.substr(i + 1, paren - i - 1) + "\"";
                const std::size_t close = code.find(delim, paren);
                e = close == std::string::npos ? n : close + delim.size();
                lit.text = code.substr(paren + 1, (close == std::string::npos ? n : close) - paren - 1);
            } else {
                e = i + 1;
                // An ordinary literal also ends at a line break, so an unclosed quote can't
                // swallow the lines after it.
                while (e < n && code[e] != '"' && code[e] != '\n') {
                    if (code[e] == '\\' && e + 1 < n) {
                        const char esc = code[e + 1];
                        lit.text += esc == 'n' ? '\n' : esc == 't' ? '\t' : esc;
                        e += 2;
                    } else {
                        lit.text += code[e++];
                    }
                }
                ++e;
            }
            // Stepping over the closing quote can lead one past the text when the literal is
            // unterminated, hence the limit.
            lit.end = std::min(e, n);
            line += static_cast<int>(std::count(code.begin() + static_cast<long>(i),
                                                code.begin() + static_cast<long>(lit.end), '\n'));
            // Brackets inside literals must not count when walking the code.
            for (std::size_t k = lit.begin + 1; k + 1 < lit.end; ++k)
                if (code[k] != '\n') code[k] = '_';
            src.literals.push_back(std::move(lit));
            i = std::min(e, n);
        } else {
            ++i;
        }
    }
    return src;
}

std::vector<Source> readSources(const std::filesystem::path& root, const std::vector<std::string>& folders) {
    std::vector<std::filesystem::path> files;
    for (const std::string& folder : folders) {
        // A folder that doesn't exist adds no sources and raises no error.
        if (!std::filesystem::is_directory(root / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
        }
    }
    // Directory iteration has no set order; sorting makes the scan visit files in the same order
    // on each run.
    std::sort(files.begin(), files.end());
    std::vector<Source> sources;
    for (const auto& file : files) {
        // Binary mode keeps the bytes as they are, without newline translation.
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        sources.push_back(parseSource(text.str(), std::filesystem::relative(file, root).generic_string()));
    }
    return sources;
}

const std::vector<std::string>& assetExtensions() {
    // Comparison is case-sensitive, which is why the font extension is listed in two spellings.
    static const std::vector<std::string> ext{".png", ".wav", ".mp3", ".plist", ".ttf", ".TTF"};
    return ext;
}

bool hasAssetExtension(const std::string& name) {
    // Messages mention extensions too ("must end in .png"); file names have no spaces or quotes.
    for (char c : name)
        if (!isIdentChar(c) && c != '.' && c != '/' && c != '-' && c != '%') return false;
    // An empty name matches no extension, so scan can read the first character of any name
    // accepted here.
    for (const std::string& e : assetExtensions())
        if (endsWith(name, e)) return true;
    return false;
}

// Layouts and parameters are gathered from all sources first, because a struct or function may be
// declared in one source and used in another. Each literal then goes through the asset test and
// the body test independently, and may pass both.
Scan scan(const std::vector<Source>& sources) {
    Scan out;
    const auto shapes = structShapes(sources);
    const auto params = bodyParameters(sources);
    auto addAsset = [&](const std::string& name, const std::string& where) { out.assets.emplace(name, where); };
    auto addBody = [&](const std::string& name, const std::string& where) {
        if (!name.empty()) out.bodies.emplace(name, where);
    };

    for (const Source& src : sources) {
        const std::string& code = src.code;
        for (const Literal& lit : src.literals) {
            const std::string& s = lit.text;

            // --- asset names -----------------------------------------------------------------
            if (hasAssetExtension(s)) {
                const bool bareExtension = s.front() == '.';  // a suffix test or a derived name
                const std::size_t before = prevNonSpace(code, lit.begin);
                const std::size_t after = nextNonSpace(code, lit.end);
                const bool joinedBefore = before != std::string::npos && code[before] == '+';
                // A following "+=" is not taken as joining more text to the name.
                const bool joinedAfter = after < code.size() && code[after] == '+' &&
                                         !(after + 1 < code.size() && code[after + 1] == '=');
                const auto numbers = printfNumbers(s);
                if (bareExtension) {
                    // ".png" alone: a suffix test, or a name derived from another asset's.
                } else if (joinedAfter) {
                    // The rest of the name isn't in the literal, so it is listed with its place
                    // instead of being added as an asset.
                    out.unexpanded.push_back(place(src, lit) + ": \"" + s + "\" continues at run time");
                } else if (joinedBefore) {
                    // "prefix" + std::to_string(n) + "suffix"
                    if (const Literal* prefix = numberedPrefix(src, before)) {
                        // The number is taken to be a level. `"bg" + std::to_string(n) + "b.png"`
                        // adds bg1b.png, bg2b.png and so on up to levelCount().
                        for (int k = 1; k <= levelCount(); ++k)
                            addAsset(prefix->text + std::to_string(k) + s, place(src, lit));
                    } else {
                        out.unexpanded.push_back(place(src, lit) + ": a name built at run time ends in \"" + s + "\"");
                    }
                } else if (numbers.size() == 1) {
                    // A single conversion is read as the level number, so "level%d.png" stands for
                    // one file per level.
                    for (int k = 1; k <= levelCount(); ++k) addAsset(fillNumbers(s, numbers, {k}), place(src, lit));
                } else if (numbers.size() == 2) {
                    // Level and piece ("level%d-%d.png"): pieces count from 1 and levels differ in how
                    // many they have, so every level must have its first.
                    for (int k = 1; k <= levelCount(); ++k) addAsset(fillNumbers(s, numbers, {k, 1}), place(src, lit));
                } else if (numbers.size() > 2) {
                    out.unexpanded.push_back(place(src, lit) + ": \"" + s + "\" has more than two numbers to fill in");
                } else {
                    addAsset(s, place(src, lit));
                }
            }

            // --- body names --------------------------------------------------------------------
            const std::size_t before = prevNonSpace(code, lit.begin);
            // The character before '=' rules out comparisons and compound assignments. What
            // remains is an assignment or initialisation, so `crate.bodyName = "box"` is judged by
            // the identifier "bodyName".
            if (before != std::string::npos && code[before] == '=' && before > 0 &&
                std::string("=!<>+-*/").find(code[before - 1]) == std::string::npos) {
                const std::string var = identifierEndingAt(code, prevNonSpace(code, before));
                if (containsNoCase(var, "body")) addBody(s, place(src, lit));
            }
            const auto ctx = contextOf(src, lit);
            // A literal that is only part of an element, as in `"a" + x`, isn't the complete
            // value, so its position tells nothing reliable.
            if (!ctx || !ctx->whole) continue;
            if (ctx->opener == '(') {
                const std::string fn = identifierEndingAt(code, prevNonSpace(code, ctx->openPos));
                // If the function's own name contains "Body", a literal in any argument position
                // counts. Otherwise the position must be one that bodyParameters found for that
                // name.
                if (fn.find("Body") != std::string::npos || params.count({fn, ctx->index})) addBody(s, place(src, lit));
            } else if (ctx->opener == '{') {
                const auto& el = ctx->elements;
                std::size_t literals = 0;
                for (const Piece& p : el) literals += elementIsLiteral(src, p) ? 1 : 0;
                if (literals == el.size()) continue;  // a list of names, not a record
                // The type of the brace list isn't known here, so it is compared with every shape
                // by count and kinds of fields. More than one shape may fit, and each that does is
                // considered.
                for (const StructShape& shape : shapes) {
                    // A list may leave out trailing fields but can't have more elements than the
                    // struct has fields. This also keeps ctx->index within the fields used below.
                    if (el.size() > shape.fields.size()) continue;
                    bool fits = true;
                    for (std::size_t k = 0; k < el.size() && fits; ++k)
                        fits = elementFits(trim(std::string_view(code).substr(el[k].begin, el[k].end - el[k].begin)),
                                           elementIsLiteral(src, el[k]), shape.fields[k].kind);
                    // For fields String, Number, Number the list {"crate", 2} fits, as only a
                    // number is left out. Were the third field a string, the same list would be
                    // refused.
                    for (std::size_t k = el.size(); k < shape.fields.size() && fits; ++k)
                        fits = shape.fields[k].kind != FieldKind::String;  // every string field is given
                    if (!fits) continue;
                    const std::string& field = shape.fields[ctx->index].name;
                    // A literal with an asset extension is a file name even in a body field, and
                    // the asset test above has already dealt with it.
                    if (containsNoCase(field, "body") && !hasAssetExtension(s)) addBody(s, place(src, lit));
                    // The course names each terrain piece's body after the piece's image.
                    if (shape.name == "Piece" && field == "image" && endsWith(s, ".png"))
                        addBody(s.substr(0, s.size() - 4), place(src, lit));
                }
            }
        }
    }
    return out;
}

}  // namespace assetscan
