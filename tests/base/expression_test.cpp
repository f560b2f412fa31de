// The evaluator of typed numbers.
#include "base/expression.h"

#include "base/base_fixture.h"
#include "base/parameters.h"
#include "base/units.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using kestro_test::BaseServicesTest;
using kestro_test::shownMessages;

// The parameters live in the global EXPEVAL_PMgr and would outlast a test, so TearDown deletes the
// names these tests define. A test that defines a new name must add it to that list.
class Expression : public BaseServicesTest {
protected:
    void TearDown() override
    {
        for (const char* name : {"w", "k", "m", "r", "s", "len", "$cliWd"}) EXPEVAL_PMgr.DeleteParam(name);
        BaseServicesTest::TearDown();
    }

    // The value of a text that must evaluate.
    double eval(const char* text)
    {
        // A failed evaluation leaves this odd start value in place, so it comes back to the caller
        // instead of a believable number.
        double value = -12345;
        EXPECT_EQ(EXPEVAL_Expression(text, nullptr, &value, false), 1) << '"' << std::string(text).substr(0, 60) << '"';
        return value;
    }
    // A failure counts only when the result is 0 and the caller's value is untouched. With message
    // set the evaluator may also show an error, which the tests read from shownMessages.
    bool fails(const char* text, bool message = false)
    {
        double value = -12345;
        return EXPEVAL_Expression(text, nullptr, &value, message) == 0 && value == -12345;
    }
};

struct Case {
    const char* text;
    bool ok;
    double value;
};

// The tolerance is 1e-9 for values up to 1 and relative above that, so fact(20), about 2.4e18, may
// be off by about 2.4e9. The value is not compared when the evaluation failed.
void expectCases(const Case* begin, const Case* end)
{
    for (const Case* c = begin; c != end; ++c) {
        double value = -12345;
        const short result = EXPEVAL_Expression(c->text, nullptr, &value, false);
        EXPECT_EQ(result, c->ok ? 1 : 0) << '"' << c->text << '"';
        if (c->ok && result) {
            EXPECT_NEAR(value, c->value, 1e-9 * std::max(1.0, std::fabs(c->value))) << c->text;
        }
    }
}

TEST_F(Expression, OperatorsFollowTheirLevels)
{
    // An operator that does not chain leaves the rest unread, which fails the whole text: "1 < 2 <
    // 3" stops at the second "<". "=" and "and" do chain, so "1=1=1" compares 1 with 1 again.
    // "-7%3" gives -1, since the remainder takes the sign of the left operand.
    const Case cases[] = {
        {"2+3*4", true, 14},
        {"2*(3+4)/7", true, 2},
        {"10-4-3", true, 3},
        {"2^3", true, 8},
        {"2^3^2", false, 0},  // the second "^" is not consumed
        {"-2^2", true, 4},     // negation binds to its operand
        {"2*-3", true, -6},
        {"+-+5", true, -5},
        {"7%3", true, 1},
        {"7%3*2", false, 0},   // nothing multiplies after a "%" operand
        {"7%3+2", true, 3},
        {"-7%3", true, -1},
        {"1 = 1 and 2 > 1", true, 1},
        {"1=1=1", true, 1},
        {"not 0", true, 1},
        {"NOT 3", true, 0},
        {"1 or 0", true, 1},
        {"0 OR 0", true, 0},
        {"1 or 0 or 1", false, 0},
        {"1 and 0", true, 0},
        {"1 and 2 and 3", true, 1},
        {"2 <= 2", true, 1},
        {"2 < 2", true, 0},
        {"3 >= 4", true, 0},
        {"3 > 2", true, 1},
        {"1 < 2 < 3", false, 0},
        {"1e3", true, 1000},
        {".5", true, 0.5},
        {"  42  ", true, 42},
        {"(1+2", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"abc", false, 0},
        {"2 3", false, 0},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(Expression, NumbersTakeUnitsFractionsAndMixedForms)
{
    // Results are in inches here, so "12.5mm+3/4in" is about 0.4921 + 0.75. Feet and inches add up
    // across spaces: 5' 3 1/2" is 60 + 3 + 0.5.
    const Case cases[] = {
        {"1,5*2", true, 3},  // a comma is the decimal point
        {"1ft", true, 12},
        {"5' 3\"", true, 63},
        {"5ft 3in", true, 63},
        {"2yd", true, 72},
        {"5' 3 1/2\"", true, 63.5},
        {"3 1/2in", true, 3.5},
        {"3 1/2", true, 3.5},
        {"1/2", true, 0.5},
        {"3/4in", true, 0.75},
        {"25.4mm", true, 1},
        {"2.54CM", true, 1},
        {"1m", true, 1 / 0.0254},
        {"72pt", true, 1},
        {"12.5mm+3/4in", true, 12.5 / 25.4 + 0.75},
        {"1/2.5", true, 0.4},  // not a fraction: a "." follows
        {"10 mm", false, 0},   // a unit must follow directly
        {"2 ft", false, 0},
        {"5ft 3", true, 60},   // a whole number after unit items is read but not added
        {"1,5cm", true, 1.5 / 2.54},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(Expression, ResultsAreInTheDocumentUnit)
{
    setDocumentUnit(UNIT_Millimeter);
    // Items with a unit are converted to millimetres, as 3/4in becomes 19.05, while a bare number
    // is taken to be in the document unit already and stays as typed.
    const Case cases[] = {
        {"1in", true, 25.4},
        {"1", true, 1},
        {"12.5mm+3/4in", true, 12.5 + 19.05},
        {"1ft", true, 304.8},
        {"pi", true, M_PI},  // constants carry no unit
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(Expression, FunctionsComputeTheirValues)
{
    // The trigonometric functions work in degrees unless the name ends in r. Halves round away
    // from zero, so round(-2.5) is -3. even(4.9) is 1 because the fraction is dropped before the
    // test; rounding would give 5, which is odd.
    const Case cases[] = {
        {"sin(30)", true, 0.5},
        {"SINR(0)", true, 0},
        {"sin (30)", true, 0.5},
        {"cos(90)", true, 0},
        {"tan(45)", true, 1},
        {"cosr(0)", true, 1},
        {"asin(2)", true, 90},  // clamped to 1
        {"acos(-1)", true, 180},
        {"atan(1)", true, 45},
        {"atanr(1)", true, M_PI / 4},
        {"abs(-2)", true, 2},
        {"sqr(3)", true, 9},
        {"cube(2)", true, 8},
        {"sqrt(16)", true, 4},
        {"sqrt(1e-20)", true, 0},
        {"exp(0)", true, 1},
        {"ln(exp(2))", true, 2},
        {"log(100)", true, 2},
        {"dtor(180)", true, M_PI},
        {"rtod(pi)", true, 180},
        {"ceil(1.2)", true, 2},
        {"ceiling(-1.2)", true, -1},
        {"floor(-1.2)", true, -2},
        {"trunc(-1.7)", true, -1},
        {"truncate(1.7)", true, 1},
        {"round(2.5)", true, 3},
        {"round(-2.5)", true, -3},
        {"neg(2)", true, -2},
        {"sign(-3)", true, -1},
        {"sign(0)", true, 0},
        {"odd(3)", true, 1},
        {"odd(-3)", true, 1},
        {"even(3)", true, 0},
        {"even(4.9)", true, 1},
        {"fact(5)", true, 120},
        {"factorial(0)", true, 1},
        {"fact(13)", true, 6227020800.0},  // beyond 32 bits
        {"fact(20)", true, 2432902008176640000.0},
        {"2*abs(-3)+1", true, 7},
        {"frobnicate(2)", false, 0},
        {"sin", false, 0},
    };
    expectCases(std::begin(cases), std::end(cases));
    EXPECT_NEAR(eval("fact(1000)"), 9.33262154439441e157, 1e144);  // counted as 100
}

TEST_F(Expression, DomainErrorsAreErrorsNotValues)
{
    for (const char* text : {"ln(0)", "ln(-1)", "log(0)", "sqrt(-4)"}) {
        shownMessages().clear();
        EXPECT_TRUE(fails(text, true)) << text;
        ASSERT_EQ(shownMessages().size(), 1u) << text;
        EXPECT_NE(shownMessages()[0].text.find("Invalid argument"), std::string::npos);
    }
}

TEST_F(Expression, RandomNumbersStayInTheirRange)
{
    for (int i = 0; i < 100; ++i) {
        // An argument of 10 bounds the draw at 10, while 0 stands for the range from 0 to 1.
        const double r = eval("rnd(10)");
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 10);
        const double unit = eval("rnd(0)");
        EXPECT_GE(unit, 0);
        EXPECT_LE(unit, 1);
    }
}

TEST_F(Expression, IfChoosesABranchAndReadsOn)
{
    // The chosen branch takes the place of the IF and reading goes on after it, so
    // "if(1>2;10;20)+1" is read as 20+1. In the fourth case the inner form gives 5, which is then
    // doubled to 10.
    const Case cases[] = {
        {"if(1>2;10;20)+1", true, 21},
        {"IF (2>1; 10; 20)", true, 10},
        {"if(1;(1+2);if(0;4;5))", true, 3},
        {"if(0;1;if(0;4;5))*2", true, 10},
        {"2*if(1;3;4)", true, 6},
        {"if 1", false, 0},  // too short for the form: an unknown name
    };
    expectCases(std::begin(cases), std::end(cases));
}

struct ErrorCase {
    const char* text;
    const char* message;
};

TEST_F(Expression, ErrorsAreShownWithTheirTextWhenAsked)
{
    // "7%0.5" is a division by zero because the right operand counts as the whole number 0. Where
    // no specific error applies, the message is the text left over: nothing for "2+", and for "2
    // and )" the text from the second letter of the operator.
    const ErrorCase cases[] = {
        {"5/0", "Division by zero"},
        {"7%0.5", "Division by zero"},
        {"if(1,2,3)", "Invalid format: IF(condition ; exp1; exp2)\nMissed ';'"},  // commas became points
        {"if(1;2;33", "Invalid format: IF(condition ; exp1; exp2)\nMissed ')'"},
        {"ifx 1234567", "Invalid format: IF(condition ; exp1; exp2)\nMissed '('"},
        {"if(abc;1;2)", "abc"},
        {"2+", ""},
        {"2 and )", "nd )"},
        {"1 <= x", "= x"},
    };
    for (const ErrorCase& c : cases) {
        shownMessages().clear();
        EXPECT_TRUE(fails(c.text, true)) << c.text;
        ASSERT_EQ(shownMessages().size(), 1u) << c.text;
        EXPECT_EQ(shownMessages()[0].text, c.message) << c.text;
        EXPECT_EQ(shownMessages()[0].title, "Expression error");
        EXPECT_EQ(shownMessages()[0].flags, 1);
    }
    shownMessages().clear();
    EXPECT_TRUE(fails("5/0", false));
    EXPECT_TRUE(fails("abc", true));  // unreadable, but no error to show
    EXPECT_TRUE(shownMessages().empty());
}

TEST_F(Expression, EndPointsWhereReadingStopped)
{
    const char* end = nullptr;
    double value = 0;
    // A closing parenthesis without a partner ends the reading and still counts as success, with
    // end left on it. Other leftover text, such as "abc" below, makes the result 0, but end is set
    // there too.
    EXPECT_EQ(EXPEVAL_Expression("1+2) rest", &end, &value, false), 1);
    EXPECT_DOUBLE_EQ(value, 3);
    EXPECT_STREQ(end, ") rest");
    EXPECT_EQ(EXPEVAL_Expression("  2+3 abc", &end, &value, false), 0);
    EXPECT_STREQ(end, "abc");
    EXPECT_EQ(EXPEVAL_Expression("2", &end, nullptr, false), 0);  // nothing to evaluate into
    EXPECT_EQ(EXPEVAL_Expression(nullptr, &end, &value, false), 0);
    EXPECT_EQ(EXPEVAL_Expression(nullptr, nullptr, nullptr, false), 1);  // saves the macros
}

TEST_F(Expression, DefinitionsStoreParametersConstantsAndMacros)
{
    EXPECT_DOUBLE_EQ(eval("$w=2*3"), 6);
    EXPECT_DOUBLE_EQ(eval("2*w"), 12);
    EXPECT_DOUBLE_EQ(eval("$w=7"), 7);  // a parameter is updated
    EXPECT_DOUBLE_EQ(eval("W"), 7);     // names in any letter case

    EXPECT_DOUBLE_EQ(eval("$k=#10"), 10);
    // Trying to redefine a constant is not an error: the definition returns the new value, 20,
    // while the stored 10 stays. The built-in pi behaves alike.
    EXPECT_DOUBLE_EQ(eval("$k=#20"), 20);  // the constant stays
    EXPECT_DOUBLE_EQ(eval("k"), 10);
    EXPECT_DOUBLE_EQ(eval("$k=30"), 30);
    EXPECT_DOUBLE_EQ(eval("k"), 10);
    EXPECT_DOUBLE_EQ(eval("$pi=4"), 4);
    EXPECT_DOUBLE_EQ(eval("pi"), M_PI);

    const char* end = nullptr;
    double value = 0;
    // A "$" name on the right side makes a macro: the text is stored, not its value 7*2, and is
    // evaluated again when the name is used.
    EXPECT_EQ(EXPEVAL_Expression("  $m=$w*2", &end, &value, false), 1);
    EXPECT_DOUBLE_EQ(value, 14);
    EXPECT_STREQ(end, "$m=$w*2");  // a macro's end is the start of its text
    EXPECT_DOUBLE_EQ(eval("$w=5"), 5);
    EXPECT_DOUBLE_EQ(eval("m"), 10);  // the macro follows w

    EXPECT_TRUE(fails("$x"));
    EXPECT_TRUE(fails("$s=abc"));
    // A definition whose right side cannot be read must leave no parameter behind.
    EXPECT_EQ(EXPEVAL_PMgr.Find("s"), nullptr);
}

TEST_F(Expression, NamesSetByProgramCodeKeepTheirDollarAndTheirValue)
{
    setDocumentUnit(UNIT_Millimeter);
    EXPEVAL_AddParam("$cliWd", 300);
    EXPECT_DOUBLE_EQ(eval("2*$cliWd"), 600);  // pixels are not converted
}

TEST_F(Expression, DefinedLengthsReadBackInTheUnitTheyWereTypedIn)
{
    setDocumentUnit(UNIT_Millimeter);
    EXPECT_DOUBLE_EQ(eval("$len=10"), 10);
    EXPECT_NEAR(eval("len"), 10, 1e-12);
    setDocumentUnit(UNIT_Inch);
    // The stored length remembers that 10 was typed in millimetres, so after the switch to inches
    // it reads about 0.3937.
    EXPECT_NEAR(eval("len"), 10 / 25.4, 1e-12);
}

TEST_F(Expression, MacrosThatReferToThemselvesFailCleanly)
{
    shownMessages().clear();
    double value = -1;
    // Evaluating $r needs $r again, so the chain has no end; it must stop with one message rather
    // than exhaust the stack.
    EXPECT_EQ(EXPEVAL_Expression("$r=$r+1", nullptr, &value, true), 0);
    ASSERT_EQ(shownMessages().size(), 1u);
    EXPECT_EQ(shownMessages()[0].text, "Macros refer to each other without end");
    EXPECT_TRUE(fails("r*2"));
}

TEST_F(Expression, DocumentVariablesAreReadThroughTheHook)
{
    // The hook reports a length in inches and returns false for names it does not know. The
    // evaluator converts to the document unit: 2 inches read as 50.8 in millimetres.
    BASE_Upcalls().documentVariable = [](const char* name, double* inches) {
        if (std::strcmp(name, "Len") != 0) return false;
        *inches = 2;
        return true;
    };
    EXPECT_DOUBLE_EQ(eval("Len*2"), 4);
    EXPECT_TRUE(fails("len*2"));  // matched exactly
    setDocumentUnit(UNIT_Millimeter);
    EXPECT_DOUBLE_EQ(eval("Len"), 50.8);
}

TEST_F(Expression, DeepOrLongTextsNeitherCrashNorOverflow)
{
    // Nesting is bounded, so 100000 open parentheses or signs give a failure. Length alone is no
    // obstacle: the flat sum below, with as many additions, must evaluate to 100001.
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_TRUE(fails(deep.c_str()));
    const std::string negations = std::string(100000, '-') + "1";
    EXPECT_TRUE(fails(negations.c_str()));
    std::string sum = "1";
    for (int i = 0; i < 100000; ++i) sum += "+1";
    EXPECT_DOUBLE_EQ(eval(sum.c_str()), 100001);
    std::string ifs;
    for (int i = 0; i < 200; ++i) ifs += "if(1;1;0)+";
    ifs += "0";
    EXPECT_DOUBLE_EQ(eval(ifs.c_str()), 200);
    // Each IF rewrites the rest of the text: a bound keeps that from growing
    // without end.
    for (int i = 0; i < 2000; ++i) ifs += "if(1;1;0)+";
    EXPECT_TRUE(fails(ifs.c_str()));
    const std::string longIf = "if(1;" + std::string(5000, '1') + ";0)";
    // A branch of 5000 ones lies far beyond the largest double, about 1.8e308, so the test asks
    // only that the value be huge.
    EXPECT_GT(eval(longIf.c_str()), 1e300);  // no 511-character limit on a branch
}

}  // namespace
