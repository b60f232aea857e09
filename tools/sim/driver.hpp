#pragma once
// The request loop of the headless driver: one JSON request per line in, exactly one
// JSON reply per line out. A bad request gets {"ok":false,"error":...} and never ends
// the loop.
#include <iosfwd>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "sim/session.hpp"

namespace sim {

class Driver {
  public:
    Driver(std::string storePath, std::string contentDir)
        : owned_(std::make_unique<Session>(std::move(storePath), std::move(contentDir))),
          session_(*owned_) {}
    // Drives a session that someone else owns (the window runs scripts this way).
    explicit Driver(Session& session) : session_(session) {}

    // Handles one line; returns the reply line, or an empty string for blank lines and
    // comments.
    std::string handleLine(const std::string& line);
    // Reads requests until end of input, writing one reply per request.
    void run(std::istream& in, std::ostream& out);
    // The application under the driver, for tests that set up scenes directly.
    Session& session() { return session_; }

  private:
    nlohmann::json handle(const nlohmann::json& request);
    nlohmann::json boot(const nlohmann::json& request);
    nlohmann::json step(const nlohmann::json& request);
    nlohmann::json until(const nlohmann::json& request);
    nlohmann::json pointer(const nlohmann::json& request);
    nlohmann::json press(const nlohmann::json& request);
    nlohmann::json query(const nlohmann::json& request);
    nlohmann::json quit(const nlohmann::json& request);
    nlohmann::json ads(const nlohmann::json& request);
    nlohmann::json online(const nlohmann::json& request);
    nlohmann::json bot(const nlohmann::json& request);

    std::unique_ptr<Session> owned_;
    Session& session_;
};

}  // namespace sim
