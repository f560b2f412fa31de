// The evaluator of typed numbers: a recursive descent over the text, one
// function per operator level. Errors inside an expression are thrown as
// EvalError and caught at the entry points; nothing else throws.
#include "base/expression.h"

#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/parameters.h"
#include "base/units.h"
#include "base/upcalls.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The tolerance for truth values and comparisons: a number within it counts as false, and two
// numbers closer than it count as equal. It is absolute and does not grow with the operands.
constexpr double kZero = 1e-14;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr unsigned kErrorTitleString = 5393;
// Deep enough for any typed expression, shallow enough for the stack.
constexpr int kMaxDepth = 200;
// Counts evaluations inside evaluations, whereas kMaxDepth counts parser levels across all of
// them.
constexpr int kMaxMacroNesting = 32;
// A budget for the text created by IF forms, summed over the life of one Evaluator.
constexpr std::size_t kMaxRewrittenBytes = 1 << 20;

const char* const kIfFormat = "Invalid format: IF(condition ; exp1; exp2)\n";

// Carries the message from any parser level to the entry point, which shows it or drops it.
struct EvalError {
    std::string text;
};

// Unit names, longest first so that the longest matching name wins.
struct UnitName {
    const char* name;
    short unit;
    std::size_t length;
};

struct UnitTable {
    std::vector<UnitName> rows;
    // Marks the first characters of the names in both cases, so that most texts without a unit are
    // turned away before the rows are compared.
    bool starts[256] = {};

    UnitTable()
    {
        // Names must be in lower case, because matchUnit lowers the typed text and not the name.
        const std::pair<const char*, short> names[] = {
            {"i", UNIT_Inch},           {"in", UNIT_Inch},          {"inch", UNIT_Inch},
            {"inchs", UNIT_Inch},       {"inches", UNIT_Inch},      {"\"", UNIT_Inch},
            {"f", UNIT_Foot},           {"ft", UNIT_Foot},          {"feet", UNIT_Foot},
            {"'", UNIT_Foot},           {"y", UNIT_Yard},           {"yd", UNIT_Yard},
            {"yds", UNIT_Yard},         {"yards", UNIT_Yard},       {"millimeters", UNIT_Millimeter},
            {"millimeter", UNIT_Millimeter}, {"mm", UNIT_Millimeter}, {"centimeters", UNIT_Centimeter},
            {"centimeter", UNIT_Centimeter}, {"cm", UNIT_Centimeter}, {"decimeters", UNIT_Decimeter},
            {"decimeter", UNIT_Decimeter}, {"dm", UNIT_Decimeter},  {"meters", UNIT_Meter},
            {"meter", UNIT_Meter},      {"m", UNIT_Meter},          {"pts", UNIT_Point},
            {"pt", UNIT_Point},         {"p", UNIT_Point},
        };
        for (const auto& [name, unit] : names) {
            rows.push_back({name, unit, std::strlen(name)});
            const unsigned char first = static_cast<unsigned char>(name[0]);
            starts[first] = true;
            starts[static_cast<unsigned char>(std::toupper(first))] = true;
        }
        // Without this order "i" would be tried before "in" and "inches".
        std::stable_sort(rows.begin(), rows.end(),
                         [](const UnitName& a, const UnitName& b) { return a.length > b.length; });
    }
};

const UnitTable& unitTable()
{
    static const UnitTable table;
    return table;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The word must be in lower case. A text shorter than the word fails at its terminator, so nothing
// beyond it is read. What follows the word is not examined.
bool startsWithNoCase(const char* text, const char* word)
{
    for (; *word; ++text, ++word)
        if (lower(*text) != *word) return false;
    return true;
}

// The unit name at the text, when the character after it may follow a unit.
bool matchUnit(const char* text, short& unit, std::size_t& length)
{
    const UnitTable& table = unitTable();
    // The terminator is not marked as a start, so the end of the text is refused here as well.
    if (!table.starts[static_cast<unsigned char>(*text)]) return false;
    for (const UnitName& row : table.rows) {
        std::size_t i = 0;
        while (i < row.length && lower(text[i]) == row.name[i]) ++i;
        if (i < row.length) continue;
        const char after = text[row.length];
        // A name followed by another letter is no match, and the shorter names are still tried: in
        // "5mm" the row "mm" wins, while "5mx" has no unit. The terminator is tested separately to
        // make the end of the text an explicit case.
        if (after == 0 || std::strchr(" )+-*^/!%1234567890.", after)) {
            unit = row.unit;
            length = row.length;
            return true;
        }
    }
    return false;
}

// A run of digits as a number; the position moves past it.
double readDigits(const char*& p)
{
    const char* start = p;
    while (isDigit(*p)) ++p;
    // An empty run gives 0, so callers check for a digit first when they need one.
    double value = 0;
    std::from_chars(start, p, value);
    return value;
}

// Whole part of a value for integer operations, without undefined casts.
double whole(double x) { return std::isfinite(x) ? std::trunc(x) : 0; }

[[noreturn]] void domainError(const char* function)
{
    throw EvalError{std::string("Invalid argument of ") + function};
}

double randomUpTo(double limit)
{
    // Seeded once from the clock, so successive calls continue one sequence.
    static std::mt19937 generator(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // A limit of about zero is read as 1, so rnd(0) gives a number from 0 to 1.
    if (std::fabs(limit) < 1e-8) limit = 1;
    // The mask keeps 31 bits and the divisor is their largest value, so both 0 and the limit
    // itself can occur. A negative limit gives results from the limit up to 0.
    return limit * static_cast<double>(generator() & 0x7FFFFFFF) / 2147483647.0;
}

double factorial(double x)
{
    // The fraction is dropped and the number capped, so 5.9 gives 120 and 150 gives 100!. Anything
    // below 2 gives 1.
    double n = whole(x);
    if (n > 100) n = 100;
    double result = 1;  // in doubles: 100! is about 9.3e157
    for (int i = 2; i <= n; ++i) result *= i;
    return result;
}

using Function = double (*)(double);

struct FunctionRow {
    const char* name;  // lower case
    Function apply;
};

double degrees(double r) { return r * kDegreesPerRadian; }
double radians(double d) { return d / kDegreesPerRadian; }

// The plain trigonometric names work in degrees and those ending in "r" in radians. Names are
// compared over their full length, so the order of the rows does not matter.
constexpr FunctionRow kFunctions[] = {
    {"abs", [](double x) { return std::fabs(x); }},
    {"sin", [](double x) { return MATHU_sin(radians(x)); }},
    {"cos", [](double x) { return MATHU_cos(radians(x)); }},
    {"tan", [](double x) { return MATHU_tan(radians(x)); }},
    {"sinr", MATHU_sin},
    {"cosr", MATHU_cos},
    {"tanr", MATHU_tan},
    {"asin", [](double x) { return degrees(MATHU_asin(x)); }},
    {"acos", [](double x) { return degrees(MATHU_acos(x)); }},
    {"atan", [](double x) { return degrees(MATHU_atan(x)); }},
    {"asinr", MATHU_asin},
    {"acosr", MATHU_acos},
    {"atanr", MATHU_atan},
    {"dtor", radians},
    {"rtod", degrees},
    {"ceiling", [](double x) { return std::ceil(x); }},
    {"ceil", [](double x) { return std::ceil(x); }},
    {"floor", [](double x) { return std::floor(x); }},
    {"truncate", [](double x) { return std::trunc(x); }},
    {"trunc", [](double x) { return std::trunc(x); }},
    {"round", [](double x) { return std::round(x); }},
    {"exp", [](double x) { return std::exp(x); }},
    {"ln",
     [](double x) {
         // Written as a negation so that NaN is refused too.
         if (!(x > 0)) domainError("LN");
         return std::log(x);
     }},
    {"log",
     [](double x) {
         if (!(x > 0)) domainError("LOG");
         return std::log10(x);
     }},
    {"sqrt",
     [](double x) {
         // A tiny negative number, such as rounding leaves where 0 was meant, gives 0 instead of
         // an error.
         if (x <= -kZero || std::isnan(x)) domainError("SQRT");
         return x < kZero ? 0.0 : std::sqrt(x);
     }},
    {"sqr", [](double x) { return x * x; }},
    {"cube", [](double x) { return x * x * x; }},
    {"neg", [](double x) { return -x; }},
    {"sign", [](double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; }},
    {"odd", [](double x) { return std::fmod(whole(x), 2.0) != 0 ? 1.0 : 0.0; }},
    {"even", [](double x) { return std::fmod(whole(x), 2.0) == 0 ? 1.0 : 0.0; }},
    {"factorial", factorial},
    {"fact", factorial},
    {"rnd", randomUpTo},
};

Function findFunction(const char* name, std::size_t length)
{
    for (const FunctionRow& row : kFunctions) {
        if (std::strlen(row.name) != length) continue;
        std::size_t i = 0;
        while (i < length && lower(name[i]) == row.name[i]) ++i;
        if (i == length) return row.apply;
    }
    return nullptr;
}

// The nesting count and the flag belong together: a nested evaluation can answer only true or
// false, so the flag tells the outer entry point that the limit was the reason.
int macroNesting = 0;
bool macroNestingExceeded = false;
// Shared by nested evaluations (macros, IF conditions) so that the limit
// bounds the whole stack.
int evaluationDepth = 0;

// Each level parses its left operand through the next tighter level, then looks for its own
// operators at the shared position m_p. False means that no operand was found or a parenthesis did
// not close; errors with a message are thrown.
class Evaluator {
public:
    // The list of rewritten texts belongs to the caller, so an end position that points into one
    // of them can outlive the evaluator.
    Evaluator(std::vector<std::unique_ptr<std::string>>& texts) : m_texts(texts), m_unit(UNIT_GetDefUnits()) {}

    // The expression rule: an expression followed by the end of the text or
    // a ")".
    bool rule(const char* text, double& value, const char** end)
    {
        m_p = text;
        bool ok = orLevel(value);
        skipBlanks();
        // The position is reported even when the rule fails, and after an IF form it points into a
        // rewritten text rather than the one passed in.
        if (end) *end = m_p;
        return ok && (*m_p == 0 || *m_p == ')');
    }

private:
    void skipBlanks()
    {
        while (*m_p == ' ' || *m_p == '\t') ++m_p;
    }

    // Counts one level for as long as it lives. Since the destructor also runs when an error is
    // thrown, the shared count is restored on each way out.
    struct Depth {
        explicit Depth(int& depth) : m_depth(depth)
        {
            if (++m_depth > kMaxDepth) {
                // The destructor does not run for an object whose constructor throws, so the count
                // must be taken back here.
                --m_depth;
                throw EvalError{"Expression nested too deeply"};
            }
        }
        ~Depth() { --m_depth; }
        int& m_depth;
    };

    // The IF form at the start of a level: replaces the text by the chosen
    // branch followed by the rest. True when it did.
    bool ifForm()
    {
        skipBlanks();
        // Nine characters is the shortest complete form, as in "if(1;2;3)". The tests run in this
        // order so that the second character is not read past the end.
        if (lower(m_p[0]) != 'i' || lower(m_p[1]) != 'f' || strnlen(m_p, 9) < 9) return false;
        const char* q = m_p + 2;
        while (*q == ' ' || *q == '\t') ++q;
        if (*q != '(') throw EvalError{std::string(kIfFormat) + "Missed '('"};
        const char* condition = ++q;
        // The scan may also stop at a ")" or at the end of the text, so each stop is checked
        // before the next part is looked for.
        const char* first = scan(condition, ';');
        if (*first != ';') throw EvalError{std::string(kIfFormat) + "Missed ';'"};
        const char* second = scan(first + 1, ';');
        if (*second != ';') throw EvalError{std::string(kIfFormat) + "Missed ';'"};
        const char* close = scan(second + 1, 0);
        if (*close != ')') throw EvalError{std::string(kIfFormat) + "Missed ')'"};

        // Kept in the list because the evaluator works on pointers into the text.
        const std::string& conditionText = keep(std::string(condition, first));
        double test = 0;
        const char* saved = m_p;
        const bool ok = rule(conditionText.c_str(), test, nullptr);
        m_p = saved;
        if (!ok) throw EvalError{conditionText};
        // A condition of zero picks the second branch. The branch not chosen is never parsed, so
        // an error in it goes unnoticed.
        const std::string chosen = std::fabs(test) <= kZero ? std::string(second + 1, close)
                                                            : std::string(first + 1, second);
        // For "IF(2>1;5;7)+1" the condition gives 1, the new text is "5+1" and parsing goes on
        // there, giving 6.
        m_p = keep(chosen + (close + 1)).c_str();
        return true;
    }

    // The first `target` (or closing ")") outside nested parentheses.
    static const char* scan(const char* q, char target)
    {
        // Semicolons inside inner parentheses are passed over, so an IF inside a branch keeps its
        // own separators. With a target of 0 just the closing ")" can stop the scan before the
        // end.
        int depth = 0;
        for (; *q; ++q) {
            if (*q == '(') {
                ++depth;
            } else if (*q == ')') {
                if (depth == 0) return q;
                --depth;
            } else if (*q == target && depth == 0) {
                return q;
            }
        }
        return q;
    }

    const std::string& keep(std::string text)
    {
        m_rewritten += text.size();
        // Each rewriting copies the rest of the text, so many IF forms in a row could otherwise
        // grow without bound.
        if (m_rewritten > kMaxRewrittenBytes) throw EvalError{"Expression too long"};
        // Each string has its own allocation, so its characters stay in place when the list grows
        // and pointers into earlier texts remain valid.
        m_texts.push_back(std::make_unique<std::string>(std::move(text)));
        return *m_texts.back();
    }

    void startLevel()
    {
        // Repeated because the chosen branch may itself begin with IF. Since each level starts
        // here, an IF can stand wherever an operand can.
        while (ifForm()) {
        }
        skipBlanks();
    }

    [[noreturn]] static void missingOperand(const char* op) { throw EvalError{std::string(op + 1)}; }

    // or: one operator only.
    bool orLevel(double& v)
    {
        // Parentheses and IF conditions recurse through this level, and signs through unary, so
        // counting at these two places bounds the recursion.
        Depth depth(evaluationDepth);
        startLevel();
        if (!andLevel(v)) return false;
        skipBlanks();
        // There is no loop here: "1 or 0 or 1" stops before the second "or", and rule then fails
        // because text is left over.
        if (startsWithNoCase(m_p, "or")) {
            const char* op = m_p;
            m_p += 2;
            double r = 0;
            if (!andLevel(r)) missingOperand(op);
            v = std::fabs(v) <= kZero && std::fabs(r) <= kZero ? 0 : 1;
        }
        return true;
    }

    bool andLevel(double& v)
    {
        startLevel();
        if (!equalLevel(v)) return false;
        for (;;) {
            skipBlanks();
            if (!startsWithNoCase(m_p, "and")) return true;
            const char* op = m_p;
            m_p += 3;
            // The right side is parsed and computed even when the left is already false, so its
            // errors still count.
            double r = 0;
            if (!equalLevel(r)) missingOperand(op);
            v = std::fabs(v) > kZero && std::fabs(r) > kZero ? 1 : 0;
        }
    }

    bool equalLevel(double& v)
    {
        startLevel();
        if (!compareLevel(v)) return false;
        for (;;) {
            skipBlanks();
            if (*m_p != '=') return true;
            const char* op = m_p++;
            double r = 0;
            if (!compareLevel(r)) missingOperand(op);
            // The result replaces the left operand, so a chain compares truth values: "2=2=1"
            // becomes 1=1 and gives 1, while "3=3=3" gives 0.
            v = std::fabs(v - r) < kZero ? 1 : 0;
        }
    }

    // <, <=, >, >=: one operator only.
    bool compareLevel(double& v)
    {
        startLevel();
        if (!sumLevel(v)) return false;
        skipBlanks();
        if (*m_p != '<' && *m_p != '>') return true;
        const char* op = m_p;
        const bool less = *m_p == '<';
        const bool orEqual = m_p[1] == '=';
        m_p += orEqual ? 2 : 1;
        double r = 0;
        if (!sumLevel(r)) missingOperand(op);
        // The tolerance makes the strict and the inclusive forms exact opposites around equality:
        // values closer than kZero are "<=" and ">=" but neither "<" nor ">".
        if (less)
            v = orEqual ? (v - r < kZero) : (v < r - kZero);
        else
            v = orEqual ? (v - r > -kZero) : (v > r + kZero);
        return true;
    }

    bool sumLevel(double& v)
    {
        startLevel();
        if (!productLevel(v)) return false;
        for (;;) {
            skipBlanks();
            if (*m_p != '+' && *m_p != '-') return true;
            // The operator's position is remembered because m_p has moved on by the time the sign
            // is needed. The loop groups from the left: 10-4-3 gives 3.
            const char* op = m_p++;
            double r = 0;
            if (!productLevel(r)) missingOperand(op);
            v = *op == '+' ? v + r : v - r;
        }
    }

    // *, / repeated; a % ends the level.
    bool productLevel(double& v)
    {
        startLevel();
        if (!powerLevel(v)) return false;
        for (;;) {
            skipBlanks();
            const char op = *m_p;
            if (op != '*' && op != '/' && op != '%') return true;
            const char* at = m_p++;
            double r = 0;
            if (!powerLevel(r)) missingOperand(at);
            if (op == '*') {
                v *= r;
            } else if (op == '/') {
                if (r == 0) throw EvalError{"Division by zero"};
                v /= r;
            } else {
                // Both operands lose their fraction first: 7.9%3.2 is 7%3 and gives 1. A divisor
                // such as 0.5 becomes 0 and is refused. The result takes the sign of the left
                // operand.
                const double divisor = whole(r);
                if (divisor == 0) throw EvalError{"Division by zero"};
                v = std::fmod(whole(v), divisor);
                // Text after a remainder is not taken up here, so "7%3*2" leaves "*2" over and the
                // rule fails; "7%3+2" still works, one level up.
                return true;
            }
        }
    }

    // ^: one operator only.
    bool powerLevel(double& v)
    {
        startLevel();
        // The sign belongs to the operand, so -2^2 is (-2)^2 and gives 4, and 2^-1 gives 0.5.
        if (!unary(v)) return false;
        skipBlanks();
        if (*m_p != '^') return true;
        const char* op = m_p++;
        double r = 0;
        if (!unary(r)) missingOperand(op);
        v = std::pow(v, r);
        return true;
    }

    bool unary(double& v)
    {
        Depth depth(evaluationDepth);
        startLevel();
        if (*m_p == '+') {
            ++m_p;
            return unary(v);
        }
        if (*m_p == '-') {
            ++m_p;
            if (!unary(v)) return false;
            v = -v;
            return true;
        }
        // Takes just the next operand: "not 0 = 1" is read as (not 0) = 1 and gives 1.
        if (startsWithNoCase(m_p, "not")) {
            m_p += 3;
            if (!unary(v)) return false;
            v = std::fabs(v) <= kZero ? 1 : 0;
            return true;
        }
        return primary(v);
    }

    // A name: a letter or "$", then letters and digits.
    static std::size_t nameLength(const char* p, std::size_t limit)
    {
        if (!isLetter(*p) && *p != '$') return 0;
        std::size_t n = 1;
        while (n < limit && (isLetter(p[n]) || isDigit(p[n]))) ++n;
        return n;
    }

    // The order decides which meaning a name gets: document variable, then function, then stored
    // parameter. If none of them knows it, the text is tried as a parenthesis or a number.
    bool primary(double& v)
    {
        // Document variables, matched exactly.
        if (auto variable = BASE_Upcalls().documentVariable) {
            if (const std::size_t n = nameLength(m_p, 32)) {
                const std::string name(m_p, n);
                double inches = 0;
                if (variable(name.c_str(), &inches)) {
                    m_p += n;
                    // The variable arrives in inches and is brought to the unit in which this
                    // evaluator computes.
                    v = UNIT_ConvertTo(inches, m_unit);
                    return true;
                }
            }
        }
        if (isLetter(*m_p)) {
            // A function: its name, blanks, a parenthesised argument.
            std::size_t n = 1;
            while (isLetter(m_p[n]) || isDigit(m_p[n])) ++n;
            if (n <= 31) {
                const char* q = m_p + n;
                while (*q == ' ' || *q == '\t') ++q;
                // Without a "(" the name is left for the parameters below, so a parameter may
                // share its name with a function.
                if (*q == '(') {
                    if (Function apply = findFunction(m_p, n)) {
                        m_p = q;
                        double argument = 0;
                        if (!parenthesised(argument)) return false;
                        v = apply(argument);
                        return true;
                    }
                }
            }
        }
        // The position has not moved if the earlier attempts failed, so the same name can be
        // looked up again.
        if (const std::size_t n = nameLength(m_p, 32)) {
            const std::string name(m_p, n);
            double stored = 0;
            if (EXPEVAL_PMgr.GetParamVal(name.c_str(), stored)) {
                m_p += n;
                v = stored;
                return true;
            }
        }
        if (*m_p == '(') return parenthesised(v);
        return number(v);
    }

    bool parenthesised(double& v)
    {
        if (*m_p != '(') return false;
        ++m_p;
        // The inner expression starts again at the loosest level and stops at the ")", which is
        // consumed here. A missing one makes the whole expression fail.
        if (!orLevel(v)) return false;
        skipBlanks();
        if (*m_p != ')') return false;
        ++m_p;
        return true;
    }

    double fromUnit(double value, short unit) const
    {
        return UNIT_ConvertTo(UNIT_ConvertFrom(value, unit), m_unit);
    }

    // An optional unit name right at the position converts the value.
    double withUnit(const char*& q, double value) const
    {
        short unit = 0;
        std::size_t length = 0;
        // The unit must follow without a blank, and q moves past it only on a match. A number
        // without a unit is taken to be in the evaluator's unit already.
        if (!matchUnit(q, unit, length)) return value;
        q += length;
        return fromUnit(value, unit);
    }

    // The denominator is usable when it is not zero and no "." follows it.
    static bool fractionEnds(const char* q, double denominator)
    {
        // Refusing a fraction leaves the slash to productLevel. In "3/4.5" the digits 3 and 4 are
        // no fraction, so 3 is returned and then divided by 4.5; "1/0" reaches the division error
        // there.
        if (std::fabs(denominator) < 1e-8) return false;
        while (isWhite(*q)) ++q;
        return *q != '.';
    }

    // Tries the forms from the most specific to the plainest. A fraction is read as one number, so
    // it binds tighter than the operators: 4^1/2 is 4^0.5 and gives 2.
    bool number(double& v)
    {
        const char* const start = m_p;
        double sum = 0;
        bool items = false;

        // Unit items: 5ft 3in, each after the first preceded by white space.
        for (const char* q = m_p;;) {
            const char* r = q;
            if (items) {
                if (!isWhite(*r)) break;
                while (isWhite(*r)) ++r;
            }
            if (!isDigit(*r)) break;
            const double digits = readDigits(r);
            short unit = 0;
            std::size_t length = 0;
            if (!matchUnit(r, unit, length)) break;
            // With inches as the unit, "5ft 3in" adds 60 and then 3 and gives 63.
            sum += fromUnit(digits, unit);
            q = r + length;
            // The position moves on only after a complete item, so digits without a unit are left
            // for the steps below.
            m_p = q;
            items = true;
        }

        // Fractions, mixed numbers and whole numbers before an operator.
        const char* r = m_p;
        while (isWhite(*r)) ++r;
        if (isDigit(*r)) {
            const double integer = readDigits(r);
            const char* s = r;
            while (isWhite(*s)) ++s;
            // A digit must follow the slash directly; "3/ 4" or "3/(4)" is an ordinary division.
            if (*s == '/' && isDigit(s[1])) {
                ++s;
                const double denominator = readDigits(s);
                if (fractionEnds(s, denominator)) {
                    sum += withUnit(s, integer / denominator);
                    m_p = s;
                    v = sum;
                    return true;
                }
            }
            s = r;
            if (isWhite(*s)) {
                while (isWhite(*s)) ++s;
                if (isDigit(*s)) {
                    const double numerator = readDigits(s);
                    if (*s == '/' && isDigit(s[1])) {
                        ++s;
                        const double denominator = readDigits(s);
                        if (fractionEnds(s, denominator)) {
                            // A mixed number after unit items: with inches as the unit, "5ft 3
                            // 1/2in" has 60 in the sum and adds 3.5, giving 63.5. The unit applies
                            // to the whole part and the fraction together.
                            sum += withUnit(s, integer + numerator / denominator);
                            m_p = s;
                            v = sum;
                            return true;
                        }
                    }
                }
            }
            s = r;
            while (isWhite(*s)) ++s;
            // The end of the text is excluded first because strchr would find the terminator as
            // well. The operator is not consumed, since m_p is set right behind the digits.
            if (*s && std::strchr("+-*/^%)", *s)) {
                sum += integer;
                m_p = r;
                v = sum;
                return true;
            }
            if (items) {
                m_p = r;  // read after unit items but not added
                v = sum;
                return true;
            }
        }
        if (items) {
            v = sum;
            return true;
        }

        // A decimal number in the standard notation, with an optional unit.
        m_p = start;
        if (!isDigit(*m_p) && !(*m_p == '.' && isDigit(m_p[1]))) return false;
        const char* q = m_p;
        // This only marks how far a number could reach. A sign is accepted right after an "e", and
        // as the first character is a digit or a point, q[-1] stays inside the text.
        while (isDigit(*q) || *q == '.' || *q == 'e' || *q == 'E' ||
               ((*q == '+' || *q == '-') && (q[-1] == 'e' || q[-1] == 'E')))
            ++q;
        double value = 0;
        const auto result = std::from_chars(m_p, q, value, std::chars_format::general);
        if (result.ec == std::errc::invalid_argument) return false;
        // The same error code covers numbers too large and too small, so the sign of the exponent
        // separates them: 1e-999 becomes 0 and 1e999 infinity.
        if (result.ec == std::errc::result_out_of_range) {
            const char* e = std::find_if(m_p, result.ptr, [](char c) { return c == 'e' || c == 'E'; });
            value = e != result.ptr && e[1] == '-' ? 0.0 : HUGE_VAL;
        }
        // Takes up where the conversion really stopped. In "1.2.3" that is the second point, which
        // remains as unread text and makes the rule fail.
        q = result.ptr;
        v = withUnit(q, value);
        m_p = q;
        return true;
    }

    std::vector<std::unique_ptr<std::string>>& m_texts;
    const short m_unit;
    const char* m_p = nullptr;
    std::size_t m_rewritten = 0;
};

// Lives between calls because the end position handed to the caller points into work or into one
// of the texts.
struct EntryState {
    bool called = false;
    std::string work;
    std::vector<std::unique_ptr<std::string>> texts;
};

EntryState& entryState()
{
    static EntryState state;
    return state;
}

void showError(const std::string& text)
{
    // Without a message box hook the error is dropped silently, and the caller still gets the
    // result 0.
    if (auto box = BASE_Upcalls().messageBox) {
        const std::string title = ISTR_Text(kErrorTitleString);
        box(text.c_str(), title.c_str(), 1);
    }
}

// Stores the result of a "$" definition: the value typed in the document unit
// is kept in inches, so that it reads back the same in that unit.
void storeDefinition(const std::string& name, double value, bool constant)
{
    const double inches = UNIT_ConvertFrom(value, UNIT_Document);
    const short stored = constant ? EXPEVAL_PMgr.AddConst(name.c_str(), inches)
                                  : EXPEVAL_PMgr.AddParam(name.c_str(), inches, 1);
    // Marked as a length only when the parameter manager accepted the entry.
    if (stored) EXPEVAL_PMgr.SetLength(name.c_str(), true);
}

}  // namespace

short EXPEVAL_Expression(char const* text, char const** end, double* value, bool message)
{
    EntryState& state = entryState();
    // From here on the end position returned by the previous call may no longer be used.
    state.texts.clear();
    // Three null pointers after the first call are a request to save the user macros. On a first
    // call the macros are read instead and the answer is 0.
    if (!text && !end && !value && state.called) {
        EXPEVAL_PMgr.WriteUserMacros();
        return 1;
    }
    if (!state.called) {
        state.called = true;
        unitTable();
        EXPEVAL_PMgr.ReadUserMacros(nullptr, nullptr, nullptr, nullptr);
    }
    if (!text) return 0;

    state.work.assign(text);
    // A decimal comma is accepted by turning commas into points. One byte replaces one byte, so
    // offsets in the copy match those in the caller's text.
    std::replace(state.work.begin(), state.work.end(), ',', '.');
    const char* p = state.work.c_str();
    while (isWhite(*p)) ++p;
    // Set before parsing, so that an error thrown later still leaves a defined position for the
    // caller.
    if (end) *end = p;

    macroNestingExceeded = false;
    short result = 0;
    try {
        Evaluator evaluator(state.texts);
        double v = 0;
        if (*p == '$') {
            const char* equals = std::strchr(p, '=');
            if (!equals) return 0;
            // The name is everything between "$" and "=", blanks included.
            const std::string name(p + 1, equals);
            const char* body = equals + 1;
            if (*body == '$') {
                // "$a=$b+1" stores the text itself, not its value, so the macro follows later
                // changes of b. It is stored before the evaluation and does not depend on its
                // outcome.
                EXPEVAL_PMgr.AddParam(name.c_str(), body + 1, 1);
                result = evaluator.rule(body + 1, v, nullptr);
            } else if (*body == '#') {
                // "$a=#5" stores the value as a constant; without the "#" it becomes an ordinary
                // parameter. Both are stored only when the expression was read successfully.
                result = evaluator.rule(body + 1, v, end);
                if (result) storeDefinition(name, v, true);
            } else {
                result = evaluator.rule(body, v, end);
                if (result) storeDefinition(name, v, false);
            }
        } else if (value) {
            result = evaluator.rule(p, v, end);
        }
        // Checked after the evaluation, because the nested call that hit the limit could only
        // answer false. This turns it into a message.
        if (macroNestingExceeded) throw EvalError{"Macros refer to each other without end"};
        if (result && value) *value = v;
    } catch (const EvalError& error) {
        if (message) showError(error.text);
        result = 0;
    }
    return result;
}

// Works on its own list of texts, because the outer evaluation still points into its list. The
// text is used as it stands, without replacing commas.
bool EXPEVAL_EvaluateNested(char const* text, double& value)
{
    if (!text) return false;
    if (macroNesting >= kMaxMacroNesting) {
        macroNestingExceeded = true;
        return false;
    }
    ++macroNesting;
    bool ok = false;
    try {
        std::vector<std::unique_ptr<std::string>> texts;
        Evaluator evaluator(texts);
        double v = 0;
        ok = evaluator.rule(text, v, nullptr);
        // On failure the caller's value is left as it was.
        if (ok) value = v;
    } catch (const EvalError&) {
        // The error ends here without a message, so it does not pass through the code between the
        // two evaluations, and the count below is always taken back.
        ok = false;
    }
    --macroNesting;
    return ok;
}
