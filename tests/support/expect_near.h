#pragma once

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vector_relational.hpp>
#include <string>

namespace testing_support {

// Each component of `actual` within `tolerance` of `expected`; `what` names the value when one
// is off. Quaternions compare component by component, so q and -q differ.
template <glm::length_t L, class T, glm::qualifier Q>
void expectNear(const glm::vec<L, T, Q>& actual, const glm::vec<L, T, Q>& expected,
                float tolerance = 1e-4f, const std::string& what = "") {
    for (glm::length_t i = 0; i < L; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " [" << i << "]";
}

template <class T, glm::qualifier Q>
void expectNear(const glm::qua<T, Q>& actual, const glm::qua<T, Q>& expected,
                float tolerance = 1e-4f, const std::string& what = "") {
    for (glm::length_t i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " [" << i << "]";
}

}  // namespace testing_support
