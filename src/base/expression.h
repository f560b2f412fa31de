// The evaluator of typed numbers: arithmetic, comparison and logic over
// numbers with unit suffixes, feet-and-inch and fraction forms, functions, an
// IF form, document variables and named parameters. The result is in the
// document's unit. A text beginning with "$" defines a parameter ($w=2*3), a
// constant ($k=#10) or a macro ($m=$w*2).
#pragma once

// 1 on success, 0 on failure. `end` receives where reading stopped, in a
// buffer of the evaluator that stays valid until the next call. With
// `message` an error is shown in a message box. A call with text, end and
// value all null saves the user macros.
short EXPEVAL_Expression(char const* text, char const** end, double* value, bool message);

// Evaluates a whole expression (no "$" definitions) inside a running
// evaluation, as the parameter store does for macros: true with the value,
// false when it cannot be read or raised an error.
bool EXPEVAL_EvaluateNested(char const* text, double& value);
