#pragma once
// One request line to the driver, its reply parsed; a reply that is not JSON fails the test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "sim/driver.hpp"

inline nlohmann::json send(sim::Driver& d, const std::string& line) {
    std::string reply = d.handleLine(line);
    nlohmann::json j = nlohmann::json::parse(reply, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << reply;
    return j;
}
