// Law expressions: the small mathematical language in which spline text
// files and the spline import give curves and surfaces by formula, such as
// "vec(cos(t), sin(t), t / 10)". A law is parsed once into a tree and then
// sampled at parameter values.
//
// The language is arithmetic only: decimal numbers, the constants pi and e,
// the parameters, the operators + - * / ^ and parentheses, and a fixed table
// of mathematical functions (vec, dot, cross and norm for vectors). Anything
// else (another name, a quote, a semicolon, a brace) is refused with a
// message; nothing in a law can reach a file, a variable of the document or
// the system. Texts and nesting are bounded, and a value that is not finite
// fails the sampling instead of entering a curve.
#pragma once

#include <memory>
#include <string>
#include <vector>

// A value of a law: a number (size 1) or a vector of two or three components.
struct LawValue {
    int size = 1;
    double v[3] = {0, 0, 0};
};

// The parameter names a law may use, and which input each stands for.
struct LawParameter {
    const char* name;  // lower case; names are matched without regard to case
    int index;
};

// The parameters of a law curve: x and t, both its one parameter.
extern const std::vector<LawParameter> LAW_CurveParameters;
// The parameters of a law surface: u and x the first, v and y the second.
extern const std::vector<LawParameter> LAW_SurfaceParameters;

inline constexpr std::size_t LAW_MaxTextLength = 4096;
inline constexpr int LAW_MaxDepth = 64;

class LawExpression {
public:
    ~LawExpression();
    LawExpression(const LawExpression&) = delete;
    LawExpression& operator=(const LawExpression&) = delete;

    // The law of the text with the given parameters; null with the reason in
    // `message` when the text is not a law of the language.
    static std::unique_ptr<LawExpression> Parse(const char* text, const std::vector<LawParameter>& parameters,
                                                std::string* message);

    // The value at the inputs (one per parameter index in use, at least the
    // largest index + 1). False with the reason when a function leaves its
    // domain, the sizes of the operands do not agree, or the value is not finite.
    bool Evaluate(const double* inputs, int inputCount, LawValue& value, std::string* message) const;

    // How many inputs the law needs (the largest parameter index used + 1).
    int InputCount() const { return m_inputs; }

    struct Node;

private:
    LawExpression() = default;
    std::unique_ptr<Node> m_root;
    int m_inputs = 0;
};

// Samples a curve law at `count` (at least 2) parameters evenly spaced from
// `start` to `end`: points with the law's vector (a two-component vector lies
// in the plane z = 0). False with the reason for a scalar law or a failed sample.
bool LAW_SampleCurve(const LawExpression& law, double start, double end, int count, std::vector<double>& parameters,
                     std::vector<LawValue>& points, std::string* message);
