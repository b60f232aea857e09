#pragma once
// A template file with one bad value, and where its problem must be reported: the
// template (record) and the field. Every template file's tests use it.
#include <gtest/gtest.h>

#include <ostream>

#include "game/content/problems.hpp"

struct BadTemplateCase {
    const char* name;
    const char* text;
    const char* path;
    const char* field;
};

inline void PrintTo(const BadTemplateCase& c, std::ostream* out) {
    *out << c.name << ": " << c.text;
}

// Exactly one problem, in `file`, at the case's template and field.
inline void expectOneProblemAt(const content::Problems& problems, const char* file,
                               const BadTemplateCase& c) {
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems.texts());
    EXPECT_EQ(problems.all()[0].file, file);
    EXPECT_EQ(problems.all()[0].path, c.path);
    EXPECT_EQ(problems.all()[0].field, c.field);
}
