// Law expressions: values against their closed forms, the refusals of
// anything outside the mathematical language, and the sampling of curve laws.
#include "base/math/law_expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// Each row carries its own closed form as a function, so one loop can check laws of quite
// different shape at the same parameters.
struct LawCase {
    const char* text;
    std::function<double(double)> expected;
};

TEST(LawExpression, ScalarLawsMatchTheirClosedForms)
{
    // Grouping is visible in the numbers. At 0.5, 8/x/2 is (8 / 0.5) / 2 = 8, while grouping from
    // the right would give 32. Likewise x^2^0.5 is x to the power 1.414, where grouping from the
    // left would give back x. The names x and t mean the same parameter, letter case is ignored,
    // log has base 10 and ln base e.
    const LawCase cases[] = {
        {"2*x+1", [](double t) { return 2 * t + 1; }},
        {"1 - t - t", [](double t) { return 1 - 2 * t; }},
        {"x^2^0.5", [](double t) { return std::pow(t, std::sqrt(2.0)); }},  // right to left
        {"-x^2", [](double t) { return -t * t; }},                          // the sign binds loosely
        {"(-x)^2", [](double t) { return t * t; }},
        {"8/x/2", [](double t) { return 4 / t; }},  // left to right
        {"sin(pi*t)", [](double t) { return std::sin(M_PI * t); }},
        {"COS(T) + Tan(x)", [](double t) { return std::cos(t) + std::tan(t); }},
        {"exp(ln(x))", [](double t) { return t; }},
        {"log(100*x)", [](double t) { return std::log10(100 * t); }},
        {"sqrt(x)*sqrt(x)", [](double t) { return t; }},
        {"atan2(x, 1)", [](double t) { return std::atan2(t, 1.0); }},
        {"min(x, 0.5) + max(x, 0.5)", [](double t) { return t + 0.5; }},
        {"1.5e1 * .5", [](double) { return 7.5; }},
        {"e^x", [](double t) { return std::exp(t); }},
        {"sec(x) * cos(x)", [](double) { return 1.0; }},
        {"cosh(x)^2 - sinh(x)^2", [](double) { return 1.0; }},
        {"norm(vec(3*x, 4*x, 0))", [](double t) { return 5 * t; }},
        {"dot(vec(x, 1, 0), vec(2, x, 5))", [](double t) { return 3 * t; }},
        {"abs(-x) * sign(-x)", [](double t) { return -t; }},
    };
    for (const LawCase& c : cases) {
        std::string message;
        auto law = LawExpression::Parse(c.text, LAW_CurveParameters, &message);
        // An ASSERT, because the law is dereferenced in the loop below.
        ASSERT_TRUE(law) << c.text << ": " << message;
        // All values are positive, as ln, log, sqrt and the division by x need. The last lies
        // beyond pi/2, where cos and tan are negative.
        for (double t : {0.25, 0.5, 0.9, 1.7}) {
            LawValue v;
            ASSERT_TRUE(law->Evaluate(&t, 1, v, &message)) << c.text << ": " << message;
            EXPECT_EQ(v.size, 1) << c.text;
            EXPECT_NEAR(v.v[0], c.expected(t), 1e-12) << c.text << " at " << t;
        }
    }
}

TEST(LawExpression, VectorLawsAndSurfaceParameters)
{
    std::string message;
    // The factor after the vector multiplies all three components, so at 1.2 the height is 0.12 *
    // 2 = 0.24.
    auto helix = LawExpression::Parse("vec(cos(t), sin(t), t/10) * 2", LAW_CurveParameters, &message);
    ASSERT_TRUE(helix) << message;
    const double t = 1.2;
    LawValue v;
    ASSERT_TRUE(helix->Evaluate(&t, 1, v, &message));
    ASSERT_EQ(v.size, 3);
    EXPECT_NEAR(v.v[0], 2 * std::cos(t), 1e-12);
    EXPECT_NEAR(v.v[1], 2 * std::sin(t), 1e-12);
    EXPECT_NEAR(v.v[2], 2 * t / 10, 1e-12);

    // The cross product is (0, 0, 1), and the added vector puts the parameter in x, giving (1.2,
    // 0, 1).
    auto cross = LawExpression::Parse("cross(vec(1, 0, 0), vec(0, 1, 0)) + vec(x, 0, 0)", LAW_CurveParameters, &message);
    ASSERT_TRUE(cross) << message;
    ASSERT_TRUE(cross->Evaluate(&t, 1, v, &message));
    EXPECT_DOUBLE_EQ(v.v[0], t);
    EXPECT_DOUBLE_EQ(v.v[2], 1.0);

    // On a surface x is another name for u and y for v. The terms u*y and x*v therefore cancel,
    // and 0.3 squared leaves 0.09; were the names mixed up, a difference would remain.
    auto surface = LawExpression::Parse("vec(u, v, u*y - x*v + u^2)", LAW_SurfaceParameters, &message);
    ASSERT_TRUE(surface) << message;
    EXPECT_EQ(surface->InputCount(), 2);
    const double uv[2] = {0.3, 0.7};
    ASSERT_TRUE(surface->Evaluate(uv, 2, v, &message));
    EXPECT_DOUBLE_EQ(v.v[0], 0.3);
    EXPECT_DOUBLE_EQ(v.v[1], 0.7);
    EXPECT_NEAR(v.v[2], 0.09, 1e-15);
    // A surface's second parameter is not a curve's.
    EXPECT_FALSE(LawExpression::Parse("vec(u, v, 0)", LAW_CurveParameters, &message));
}

TEST(LawExpression, AnythingButMathematicsIsRefusedWithAMessage)
{
    // Besides foreign syntax the list holds wrong argument counts: sin with none, atan2 with one,
    // and vec with one or four, as it takes two or three. Empty and blank texts are refused as
    // well.
    const char* const refused[] = {
        "system(\"rm -rf /\")",  // no such function, and no strings
        "\"text\"",
        "exec(x)",
        "x; y",
        "$w * 2",  // no document parameters
        "file",
        "open(\"/etc/passwd\")",
        "{x}",
        "`x`",
        "x ? 1 : 2",
        "x == 1",
        "vec(x, x",
        "x)",
        "sin x",
        "sin()",
        "atan2(x)",
        "vec(x)",
        "vec(1, 2, 3, 4)",
        "1e999",  // not a finite number
        "",
        "   ",
        "2 +",
        "abc12345678901234567890123456789012345(x)",
    };
    for (const char* text : refused) {
        // Declared inside the loop, so the message of the text before cannot satisfy the search.
        std::string message;
        EXPECT_FALSE(LawExpression::Parse(text, LAW_CurveParameters, &message)) << text;
        EXPECT_NE(message.find("The law cannot be read"), std::string::npos) << text << ": " << message;
    }
    std::string message;
    EXPECT_FALSE(LawExpression::Parse("exec(x)", LAW_CurveParameters, &message));
    EXPECT_NE(message.find("\"exec\" is not a function"), std::string::npos) << message;
    EXPECT_FALSE(LawExpression::Parse("x + shell", LAW_CurveParameters, &message));
    EXPECT_NE(message.find("\"shell\" is neither a parameter"), std::string::npos) << message;
    // Positions count from 1: the name starts after "x + ", which is four characters, so it stands
    // at 5.
    EXPECT_NE(message.find("position 5"), std::string::npos) << message;
}

TEST(LawExpression, LimitsOfLengthAndNesting)
{
    std::string message;
    // The brackets are balanced and hold a valid x, which leaves the depth as the only reason to
    // refuse the text.
    std::string deep(LAW_MaxDepth + 10, '(');
    deep += "x" + std::string(LAW_MaxDepth + 10, ')');
    EXPECT_FALSE(LawExpression::Parse(deep.c_str(), LAW_CurveParameters, &message));
    EXPECT_NE(message.find("nested too deeply"), std::string::npos) << message;

    // A long run of signs must be refused without exhausting the stack. Which limit catches it is
    // left open, so the message is not checked.
    std::string minus(100000, '-');
    minus += "x";
    EXPECT_FALSE(LawExpression::Parse(minus.c_str(), LAW_CurveParameters, &message));

    // Grows by two characters at a time and stops at the first length above the limit, so the text
    // is just barely too long.
    std::string longSum = "x";
    while (longSum.size() <= LAW_MaxTextLength)
        longSum += "+x";
    EXPECT_FALSE(LawExpression::Parse(longSum.c_str(), LAW_CurveParameters, &message));
    EXPECT_NE(message.find("longer than"), std::string::npos) << message;

    // A long but flat law is fine.
    std::string flat = "x";
    // Ends one or two characters below the limit. The terms stand side by side without brackets,
    // so the depth limit must not stop them.
    while (flat.size() + 2 < LAW_MaxTextLength)
        flat += "+x";
    EXPECT_TRUE(LawExpression::Parse(flat.c_str(), LAW_CurveParameters, &message)) << message;
    // A null text is refused like an unreadable one.
    EXPECT_FALSE(LawExpression::Parse(nullptr, LAW_CurveParameters, &message));
}

TEST(LawExpression, ValuesOutsideTheDomainFailTheEvaluation)
{
    struct Fault {
        const char* text;
        double at;
        const char* reason;
    };
    // These laws all parse, since their faults depend on values or on vector and number being
    // mixed, and both are found during evaluation. For instance exp(1000) is beyond the range of a
    // double, and -4 has no real power 0.5.
    const Fault faults[] = {
        {"1/x", 0, "division by zero"},          {"ln(x)", 0, "not defined"},
        {"sqrt(x)", -1, "not defined"},          {"asin(x)", 2, "not defined"},
        {"x^0.5", -4, "fractional power"},       {"x^-1", 0, "division by zero"},
        {"exp(x)", 1000, "not finite"},          {"vec(x, 1, 0) + x", 1, "cannot be added"},
        {"vec(x, 1) * vec(1, x)", 1, "use dot"}, {"sin(vec(x, 1))", 1, "needs a number"},
        {"1 / vec(x, 1)", 1, "needs a number"},  {"cot(x)", 0, "not defined"},
    };
    for (const Fault& f : faults) {
        std::string message;
        auto law = LawExpression::Parse(f.text, LAW_CurveParameters, &message);
        ASSERT_TRUE(law) << f.text << ": " << message;
        LawValue v;
        // A mark that a failed evaluation must not overwrite.
        v.v[0] = 42;
        EXPECT_FALSE(law->Evaluate(&f.at, 1, v, &message)) << f.text;
        EXPECT_NE(message.find(f.reason), std::string::npos) << f.text << ": " << message;
        EXPECT_EQ(v.v[0], 42) << "a failed evaluation leaves the value alone";
    }
}

TEST(LawExpression, SamplingACurveLaw)
{
    std::string message;
    // Two components are enough for a curve: the third is filled with 0 and the size is still 3.
    auto parabola = LawExpression::Parse("vec(t, t^2)", LAW_CurveParameters, &message);
    ASSERT_TRUE(parabola);
    std::vector<double> params;
    std::vector<LawValue> pts;
    // Both ends of the interval are among the samples, so seven points from -1 to 2 lie 0.5 apart.
    ASSERT_TRUE(LAW_SampleCurve(*parabola, -1, 2, 7, params, pts, &message)) << message;
    ASSERT_EQ(pts.size(), 7u);
    EXPECT_DOUBLE_EQ(params.front(), -1);
    EXPECT_DOUBLE_EQ(params.back(), 2);
    for (std::size_t i = 0; i < pts.size(); i++) {
        EXPECT_EQ(pts[i].size, 3);
        EXPECT_NEAR(pts[i].v[1], params[i] * params[i], 1e-12);
        EXPECT_EQ(pts[i].v[2], 0);
    }
    // A law that gives a number parses well but is no curve, so it is refused when sampled.
    auto scalarLaw = LawExpression::Parse("t^2", LAW_CurveParameters, &message);
    EXPECT_FALSE(LAW_SampleCurve(*scalarLaw, 0, 1, 5, params, pts, &message));
    EXPECT_NE(message.find("must give a vector"), std::string::npos);
    // Five samples from 0 to 1 fall on 0, 0.25, 0.5, 0.75 and 1, and the third hits the division
    // by zero exactly.
    auto pole = LawExpression::Parse("vec(t, 1/(t - 0.5), 0)", LAW_CurveParameters, &message);
    EXPECT_FALSE(LAW_SampleCurve(*pole, 0, 1, 5, params, pts, &message));
    EXPECT_TRUE(pts.empty()) << "no sample of a failed law is kept";
    // An interval without length is refused.
    EXPECT_FALSE(LAW_SampleCurve(*parabola, 1, 1, 5, params, pts, &message));
}

}  // namespace
