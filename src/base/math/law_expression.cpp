// Law expressions: a tokeniser, a recursive descent into a tree of nodes and
// an evaluator over the tree. Parsing reports its first fault; evaluation
// works on values of one to three components.
#include "base/math/law_expression.h"

#include <charconv>
#include <cmath>
#include <cstring>

// Turns the text of a formula into a tree and computes numbers or short vectors from that tree.
// Parse runs a Parser over the text, one method per precedence level, and keeps the root node and
// the number of inputs. Evaluate then walks the tree recursively, so one parsed law can be sampled
// many times without reading the text again. Faults travel as private exceptions, ParseFault and
// EvalFault, which these two entry points catch and turn into a message. LAW_SampleCurve sits on
// top and calls Evaluate once per parameter value.
const std::vector<LawParameter> LAW_CurveParameters = {{"x", 0}, {"t", 0}};
const std::vector<LawParameter> LAW_SurfaceParameters = {{"u", 0}, {"x", 0}, {"v", 1}, {"y", 1}};

namespace {

// Number also serves pi and e, which are folded in while parsing. A unary plus leaves no node.
enum class Op { Number, Input, Negate, Add, Subtract, Multiply, Divide, Power, Call };

enum class Fn {
    Sin, Cos, Tan, Sec, Csc, Cot, Asin, Acos, Atan, Atan2, Sinh, Cosh, Tanh, Exp, Ln, Log, Sqrt, Abs, Sign,
    Min, Max, Vec, Dot, Cross, Norm,
};

// Names must be lower case, because named() lowers the text before comparing. Both argument bounds
// are inclusive.
struct FunctionRow {
    const char* name;
    Fn fn;
    int minArgs, maxArgs;
};

// The argument bounds are what lets callFunction index its arguments without checking: it may read
// only as many as minArgs promises. The 3 of vec is also the capacity of LawValue::v. A new Fn
// needs a row here and a case there.
constexpr FunctionRow kFunctions[] = {
    {"sin", Fn::Sin, 1, 1},     {"cos", Fn::Cos, 1, 1},     {"tan", Fn::Tan, 1, 1},
    {"sec", Fn::Sec, 1, 1},     {"csc", Fn::Csc, 1, 1},     {"cot", Fn::Cot, 1, 1},
    {"asin", Fn::Asin, 1, 1},   {"acos", Fn::Acos, 1, 1},   {"atan", Fn::Atan, 1, 1},
    {"arcsin", Fn::Asin, 1, 1}, {"arccos", Fn::Acos, 1, 1}, {"arctan", Fn::Atan, 1, 1},
    {"atan2", Fn::Atan2, 2, 2}, {"sinh", Fn::Sinh, 1, 1},   {"cosh", Fn::Cosh, 1, 1},
    {"tanh", Fn::Tanh, 1, 1},   {"exp", Fn::Exp, 1, 1},     {"ln", Fn::Ln, 1, 1},
    {"log", Fn::Log, 1, 1},     {"sqrt", Fn::Sqrt, 1, 1},   {"abs", Fn::Abs, 1, 1},
    {"sign", Fn::Sign, 1, 1},   {"min", Fn::Min, 2, 2},     {"max", Fn::Max, 2, 2},
    {"vec", Fn::Vec, 2, 3},     {"dot", Fn::Dot, 2, 2},     {"cross", Fn::Cross, 2, 2},
    {"norm", Fn::Norm, 1, 1},
};

// Plain ASCII comparisons keep the language independent of the C locale and accept negative char
// values, which the cctype functions do not.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Only the fields of the node's op count: number for Number, input for Input, fn and args for
// Call. Negate has one argument and the binary operators have two, left operand first; evaluate
// relies on this without checking.
struct LawExpression::Node {
    Op op = Op::Number;
    double number = 0;
    int input = 0;
    Fn fn = Fn::Sin;
    std::vector<std::unique_ptr<Node>> args;
};

// Defined here, where Node is complete, because unique_ptr cannot delete the incomplete type the
// header declares.
LawExpression::~LawExpression() = default;

namespace {

using Node = LawExpression::Node;

struct ParseFault {
    std::string text;
};

// Each method starts at m_p and leaves it just after what it consumed. Looking ahead to m_p[1] or
// further happens only after the character before it proved non-zero, so reading stops at the
// terminator.
class Parser {
public:
    Parser(const char* text, const std::vector<LawParameter>& parameters) : m_p(text), m_start(text), m_parameters(parameters) {}

    // The whole text must be used up: in "2x" the sum ends after 2 and the x is refused here, so
    // there is no implied multiplication.
    std::unique_ptr<Node> law()
    {
        auto root = sum(0);
        skipBlanks();
        if (*m_p == ')')
            fault("a \")\" without its \"(\"");
        if (*m_p)
            unexpected();
        return root;
    }

    int inputs() const { return m_inputs; }

private:
    // Positions count from 1 and come from m_p, which is why callers move it back to the start of
    // a name before reporting one.
    [[noreturn]] void fault(const std::string& what)
    {
        throw ParseFault{what + " at position " + std::to_string(m_p - m_start + 1)};
    }

    [[noreturn]] void unexpected()
    {
        // Unsigned, so that bytes above 127 do not turn negative; only printable ASCII is quoted
        // in the message.
        const unsigned char c = static_cast<unsigned char>(*m_p);
        if (c == 0)
            fault("the law ends where a value is expected");
        if (c >= 32 && c < 127)
            fault(std::string("the character \"") + static_cast<char>(c) + "\" is not part of a law");
        fault("a character that is not part of a law");
    }

    void skipBlanks()
    {
        while (*m_p == ' ' || *m_p == '\t' || *m_p == '\r' || *m_p == '\n')
            ++m_p;
    }

    // Bounds the recursion, and with it the stack. One pair of parentheses costs five levels (sum,
    // product, unary, power, primary): the outermost primary is at depth 4, so 12 nested pairs
    // reach depth 64 and a 13th is refused.
    void enter(int depth)
    {
        if (depth > LAW_MaxDepth)
            fault("the law is nested too deeply");
    }

    static std::unique_ptr<Node> binary(Op op, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>();
        n->op = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }

    // The loop makes operators group from the left: 8 - 3 - 2 becomes (8 - 3) - 2 = 3. A long
    // chain deepens the tree without deepening this recursion, so there the text length is the
    // bound, not LAW_MaxDepth.
    std::unique_ptr<Node> sum(int depth)
    {
        enter(depth);
        auto left = product(depth + 1);
        for (;;) {
            skipBlanks();
            if (*m_p != '+' && *m_p != '-')
                return left;
            const Op op = *m_p++ == '+' ? Op::Add : Op::Subtract;
            left = binary(op, std::move(left), product(depth + 1));
        }
    }

    std::unique_ptr<Node> product(int depth)
    {
        enter(depth);
        auto left = unary(depth + 1);
        for (;;) {
            skipBlanks();
            if (*m_p != '*' && *m_p != '/')
                return left;
            const Op op = *m_p++ == '*' ? Op::Multiply : Op::Divide;
            // The operand is a unary, so a sign may follow the operator, as in 2 * -3.
            left = binary(op, std::move(left), unary(depth + 1));
        }
    }

    // A sign binds more loosely than "^": -x^2 is -(x^2).
    std::unique_ptr<Node> unary(int depth)
    {
        enter(depth);
        skipBlanks();
        if (*m_p == '+') {
            ++m_p;
            // Signs recurse, so a run of them counts against the depth limit too.
            return unary(depth + 1);
        }
        if (*m_p == '-') {
            ++m_p;
            auto n = std::make_unique<Node>();
            n->op = Op::Negate;
            n->args.push_back(unary(depth + 1));
            return n;
        }
        return power(depth + 1);
    }

    // "^" groups from the right: 2^3^2 is 2^9.
    std::unique_ptr<Node> power(int depth)
    {
        enter(depth);
        auto base = primary(depth + 1);
        skipBlanks();
        if (*m_p != '^')
            return base;
        ++m_p;
        // Taking the exponent through unary gives both the grouping from the right and signed
        // exponents such as 2^-1.
        return binary(Op::Power, std::move(base), unary(depth + 1));
    }

    std::unique_ptr<Node> primary(int depth)
    {
        enter(depth);
        skipBlanks();
        if (*m_p == '(') {
            ++m_p;
            auto inner = sum(depth + 1);
            skipBlanks();
            if (*m_p != ')')
                fault("a \"(\" without its \")\"");
            ++m_p;
            return inner;
        }
        if (isDigit(*m_p) || (*m_p == '.' && isDigit(m_p[1])))
            return number();
        if (isLetter(*m_p))
            return named(depth);
        unexpected();
    }

    // Finds the extent of the number first, then requires from_chars to use exactly that much.
    // "1.2.3" is scanned whole but converted only up to the second point, so it is refused; so is
    // 1e999, which overflows. from_chars also ignores the locale's decimal separator.
    std::unique_ptr<Node> number()
    {
        const char* end = m_p;
        while (isDigit(*end) || *end == '.')
            ++end;
        // An e counts as an exponent only when digits follow, with or without a sign. Otherwise
        // the number ends before it.
        if ((*end == 'e' || *end == 'E') &&
            (isDigit(end[1]) || ((end[1] == '+' || end[1] == '-') && isDigit(end[2])))) {
            // Steps over the e and the digit or sign after it; the loop takes the remaining
            // digits.
            end += 2;
            while (isDigit(*end))
                ++end;
        }
        double value = 0;
        const auto result = std::from_chars(m_p, end, value, std::chars_format::general);
        if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
            fault("\"" + std::string(m_p, end) + "\" is not a number");
        m_p = end;
        auto n = std::make_unique<Node>();
        n->number = value;
        return n;
    }

    // A name followed by "(" can only be a function, otherwise only a parameter or a constant. So
    // "x (2)" is refused as an unknown function rather than read as a product.
    std::unique_ptr<Node> named(int depth)
    {
        const char* begin = m_p;
        std::string name;
        while (isLetter(*m_p) || isDigit(*m_p)) {
            if (name.size() >= 32) {
                m_p = begin;
                fault("a name that is too long");
            }
            name += lower(*m_p++);
        }
        skipBlanks();
        if (*m_p == '(') {
            for (const FunctionRow& row : kFunctions)
                if (name == row.name)
                    return call(row, depth);
            m_p = begin;
            fault("\"" + name + "\" is not a function of the law language");
        }
        // Parameters come before constants, so a parameter called e would hide the constant.
        for (const LawParameter& parameter : m_parameters) {
            if (name == parameter.name) {
                auto n = std::make_unique<Node>();
                n->op = Op::Input;
                n->input = parameter.index;
                // Tracks the highest index, not how many parameters occur: a surface law using
                // only v needs two inputs.
                m_inputs = std::max(m_inputs, parameter.index + 1);
                return n;
            }
        }
        if (name == "pi" || name == "e") {
            auto n = std::make_unique<Node>();
            n->number = name == "pi" ? M_PI : M_E;
            return n;
        }
        m_p = begin;
        fault("\"" + name + "\" is neither a parameter nor a constant of the law");
    }

    std::unique_ptr<Node> call(const FunctionRow& row, int depth)
    {
        ++m_p;  // the "("
        auto n = std::make_unique<Node>();
        n->op = Op::Call;
        n->fn = row.fn;
        skipBlanks();
        // An empty list is let through so that "sin()" gets the message about the argument count.
        // After a comma a value is required.
        if (*m_p != ')') {
            for (;;) {
                n->args.push_back(sum(depth + 1));
                skipBlanks();
                if (*m_p != ',')
                    break;
                ++m_p;
            }
        }
        skipBlanks();
        if (*m_p != ')')
            fault("a \"(\" without its \")\"");
        ++m_p;
        const int count = static_cast<int>(n->args.size());
        if (count < row.minArgs || count > row.maxArgs)
            fault(std::string("\"") + row.name + "\" takes " + std::to_string(row.minArgs) +
                  (row.maxArgs != row.minArgs ? " or " + std::to_string(row.maxArgs) : std::string()) +
                  (row.maxArgs == 1 ? " argument" : " arguments"));
        return n;
    }

    const char* m_p;
    const char* m_start;
    // A reference: the list must outlive the parser, which exists only during Parse.
    const std::vector<LawParameter>& m_parameters;
    int m_inputs = 0;
};

// Thrown from any depth of the evaluation and caught in LawExpression::Evaluate, so it never
// reaches a caller.
struct EvalFault {
    std::string text;
};

[[noreturn]] void evalFault(const std::string& text) { throw EvalFault{text}; }

LawValue scalar(double x)
{
    LawValue v;
    v.v[0] = x;
    return v;
}

double needScalar(const LawValue& v, const char* where)
{
    if (v.size != 1)
        evalFault(std::string(where) + " needs a number, not a vector");
    return v.v[0];
}

// Passes x through when ok holds, so the check can sit inside the expression and runs before the
// function or division that needs it.
double domain(double x, bool ok, const char* name)
{
    if (!ok)
        evalFault(std::string("\"") + name + "\" is not defined there");
    return x;
}

LawValue evaluate(const Node& n, const double* inputs, int inputCount);

// Sizes must match exactly: a two-component and a three-component vector are refused as well as a
// number with a vector.
LawValue addOrSubtract(const LawValue& a, const LawValue& b, bool add)
{
    if (a.size != b.size)
        evalFault("a number and a vector cannot be added");
    LawValue r = a;
    for (int i = 0; i < a.size; i++)
        r.v[i] = add ? a.v[i] + b.v[i] : a.v[i] - b.v[i];
    return r;
}

// All arguments are evaluated before the function is chosen, so a fault in an argument is reported
// ahead of one in the function itself.
LawValue callFunction(const Node& n, const double* inputs, int inputCount)
{
    std::vector<LawValue> a;
    for (const auto& arg : n.args)
        a.push_back(evaluate(*arg, inputs, inputCount));
    auto x = [&](int i, const char* name) { return needScalar(a[i], name); };
    switch (n.fn) {
    case Fn::Sin: return scalar(std::sin(x(0, "sin")));
    case Fn::Cos: return scalar(std::cos(x(0, "cos")));
    case Fn::Tan: return scalar(std::tan(x(0, "tan")));
    case Fn::Sec: {
        const double c = std::cos(x(0, "sec"));
        // Compares with exact zero. The cosine of M_PI / 2 is about 6e-17 in doubles, so sec(pi /
        // 2) gives a huge finite value instead of a fault.
        return scalar(1 / domain(c, c != 0, "sec"));
    }
    case Fn::Csc: {
        const double s = std::sin(x(0, "csc"));
        return scalar(1 / domain(s, s != 0, "csc"));
    }
    case Fn::Cot: {
        const double t = std::tan(x(0, "cot"));
        return scalar(1 / domain(t, t != 0, "cot"));
    }
    case Fn::Asin: {
        const double v = x(0, "asin");
        // The range is written as what is allowed, so a NaN argument fails it too; acos, ln, log
        // and sqrt follow the same pattern.
        return scalar(std::asin(domain(v, v >= -1 && v <= 1, "asin")));
    }
    case Fn::Acos: {
        const double v = x(0, "acos");
        return scalar(std::acos(domain(v, v >= -1 && v <= 1, "acos")));
    }
    case Fn::Atan: return scalar(std::atan(x(0, "atan")));
    case Fn::Atan2: return scalar(std::atan2(x(0, "atan2"), x(1, "atan2")));
    case Fn::Sinh: return scalar(std::sinh(x(0, "sinh")));
    case Fn::Cosh: return scalar(std::cosh(x(0, "cosh")));
    case Fn::Tanh: return scalar(std::tanh(x(0, "tanh")));
    case Fn::Exp: return scalar(std::exp(x(0, "exp")));
    case Fn::Ln: {
        const double v = x(0, "ln");
        return scalar(std::log(domain(v, v > 0, "ln")));
    }
    case Fn::Log: {
        const double v = x(0, "log");
        return scalar(std::log10(domain(v, v > 0, "log")));
    }
    case Fn::Sqrt: {
        const double v = x(0, "sqrt");
        return scalar(std::sqrt(domain(v, v >= 0, "sqrt")));
    }
    case Fn::Abs: return scalar(std::fabs(x(0, "abs")));
    case Fn::Sign: {
        const double v = x(0, "sign");
        return scalar(v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0);
    }
    case Fn::Min: return scalar(std::fmin(x(0, "min"), x(1, "min")));
    case Fn::Max: return scalar(std::fmax(x(0, "max"), x(1, "max")));
    case Fn::Vec: {
        LawValue r;
        // Two or three, as the parser checked. With two, v[2] keeps its initial zero, which cross
        // depends on.
        r.size = static_cast<int>(a.size());
        for (int i = 0; i < r.size; i++)
            r.v[i] = x(i, "a component of vec");
        return r;
    }
    case Fn::Dot: {
        // Testing the first size for 1 is enough, since the second must equal it.
        if (a[0].size == 1 || a[0].size != a[1].size)
            evalFault("\"dot\" needs two vectors of one size");
        double s = 0;
        for (int i = 0; i < a[0].size; i++)
            s += a[0].v[i] * a[1].v[i];
        return scalar(s);
    }
    case Fn::Cross: {
        if (a[0].size == 1 || a[1].size == 1)
            evalFault("\"cross\" needs two vectors");
        const double* p = a[0].v;
        const double* q = a[1].v;  // a two-component vector has z = 0
        LawValue r;
        r.size = 3;
        r.v[0] = p[1] * q[2] - p[2] * q[1];
        r.v[1] = p[2] * q[0] - p[0] * q[2];
        r.v[2] = p[0] * q[1] - p[1] * q[0];
        return r;
    }
    // Takes any size; for a number it is the absolute value, so norm(-3) is 3.
    case Fn::Norm: {
        double s = 0;
        for (int i = 0; i < a[0].size; i++)
            s += a[0].v[i] * a[0].v[i];
        return scalar(std::sqrt(s));
    }
    }
    evalFault("an unknown function");
}

// Calls itself for the operands and callFunction for functions, which calls back here. Faults
// leave by exception, so a returned value always has a size of 1 to 3.
LawValue evaluate(const Node& n, const double* inputs, int inputCount)
{
    switch (n.op) {
    case Op::Number: return scalar(n.number);
    case Op::Input:
        // Guards the read of inputs when the caller supplies fewer values than InputCount() asks
        // for.
        if (n.input >= inputCount)
            evalFault("a parameter without a value");
        return scalar(inputs[n.input]);
    case Op::Negate: {
        LawValue v = evaluate(*n.args[0], inputs, inputCount);
        for (int i = 0; i < v.size; i++)
            v.v[i] = -v.v[i];
        return v;
    }
    case Op::Add:
    case Op::Subtract:
        return addOrSubtract(evaluate(*n.args[0], inputs, inputCount), evaluate(*n.args[1], inputs, inputCount),
                             n.op == Op::Add);
    case Op::Multiply: {
        LawValue a = evaluate(*n.args[0], inputs, inputCount);
        LawValue b = evaluate(*n.args[1], inputs, inputCount);
        if (a.size != 1 && b.size != 1)
            evalFault("two vectors cannot be multiplied (use dot or cross)");
        // Puts the number in a and the vector in b, so one loop covers both orders as well as two
        // numbers.
        if (a.size != 1)
            std::swap(a, b);
        for (int i = 0; i < b.size; i++)
            b.v[i] *= a.v[0];
        return b;
    }
    case Op::Divide: {
        LawValue a = evaluate(*n.args[0], inputs, inputCount);
        const double d = needScalar(evaluate(*n.args[1], inputs, inputCount), "a divisor");
        if (d == 0)
            evalFault("a division by zero");
        for (int i = 0; i < a.size; i++)
            a.v[i] /= d;
        return a;
    }
    case Op::Power: {
        const double a = needScalar(evaluate(*n.args[0], inputs, inputCount), "\"^\"");
        const double b = needScalar(evaluate(*n.args[1], inputs, inputCount), "\"^\"");
        // Such a power has no real value: (-2)^3 is -8, but (-8)^0.5 is refused.
        if (a < 0 && b != std::floor(b))
            evalFault("a negative number to a fractional power");
        if (a == 0 && b < 0)
            evalFault("a division by zero");
        return scalar(std::pow(a, b));
    }
    case Op::Call: return callFunction(n, inputs, inputCount);
    }
    evalFault("an unknown operation");
}

}  // namespace

// On failure the result is null and message, if given, holds the full sentence; on success message
// is left untouched.
std::unique_ptr<LawExpression> LawExpression::Parse(const char* text, const std::vector<LawParameter>& parameters,
                                                    std::string* message)
{
    auto fail = [&](const std::string& why) -> std::unique_ptr<LawExpression> {
        if (message)
            *message = "The law cannot be read: " + why + ".";
        return nullptr;
    };
    if (text == nullptr)
        return fail("there is no text");
    // strnlen looks at no more than one character past the limit, so an overlong text is not
    // scanned to its end. Exactly LAW_MaxTextLength characters are accepted.
    if (strnlen(text, LAW_MaxTextLength + 1) > LAW_MaxTextLength)
        return fail("the text is longer than " + std::to_string(LAW_MaxTextLength) + " characters");
    // make_unique cannot reach the private constructor. Since only this function creates a law and
    // returns it after m_root is set, Evaluate can dereference the root unchecked.
    std::unique_ptr<LawExpression> law(new LawExpression);
    try {
        Parser parser(text, parameters);
        law->m_root = parser.law();
        law->m_inputs = parser.inputs();
    } catch (const ParseFault& f) {
        return fail(f.text);
    } catch (const std::bad_alloc&) {
        return fail("memory ran out");
    }
    return law;
}

// The result is built in a local and copied out at the end, so value is unchanged on failure.
// Checking for finite components here catches overflow and NaN from any operation, for example
// exp(1000).
bool LawExpression::Evaluate(const double* inputs, int inputCount, LawValue& value, std::string* message) const
{
    try {
        LawValue v = evaluate(*m_root, inputs, inputCount);
        for (int i = 0; i < v.size; i++)
            if (!std::isfinite(v.v[i]))
                evalFault("the value is not finite");
        value = v;
        return true;
    } catch (const EvalFault& f) {
        if (message)
            *message = "The law cannot be evaluated: " + f.text + ".";
        return false;
    } catch (const std::bad_alloc&) {
        if (message)
            *message = "The law cannot be evaluated: memory ran out.";
        return false;
    }
}

// Both output lists are emptied first and again on failure, so they are either complete and of
// equal length or empty.
bool LAW_SampleCurve(const LawExpression& law, double start, double end, int count, std::vector<double>& parameters,
                     std::vector<LawValue>& points, std::string* message)
{
    parameters.clear();
    points.clear();
    // Two points are the minimum because the step divides by count - 1. A range that is empty or
    // runs backwards is refused.
    if (count < 2 || !std::isfinite(start) || !std::isfinite(end) || !(start < end)) {
        if (message)
            *message = "The law curve has no parameter range.";
        return false;
    }
    for (int i = 0; i < count; i++) {
        // From 0 to 1 with count 5 this gives 0, 0.25, 0.5, 0.75 and 1. The last sample takes end
        // itself, so rounding cannot shift the end of the curve.
        const double t = i == count - 1 ? end : start + (end - start) * i / (count - 1);
        LawValue v;
        // One input is supplied, so a law that uses a parameter of index 1 fails at the first
        // sample.
        bool ok = law.Evaluate(&t, 1, v, message);
        if (ok && v.size == 1) {
            if (message)
                *message = "The law of a curve must give a vector, such as vec(t, t^2, 0).";
            ok = false;
        }
        if (!ok) {
            parameters.clear();
            points.clear();
            return false;
        }
        // Every stored point thus has three components.
        if (v.size == 2)
            v.v[2] = 0, v.size = 3;
        parameters.push_back(t);
        points.push_back(v);
    }
    return true;
}
