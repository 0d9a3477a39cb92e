#include "tests/app/window/user_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>

namespace varnelo {
namespace {

// Sessions of random actions at the real window, each against the
// synchronous rules, for VARNELO_SESSION_SECONDS (10 by default), from a
// fresh seed each run (a failure names its seed, which VARNELO_SESSION_SEED
// runs again alone;
// VARNELO_SESSION_TRACE prints each seed and action as it starts, so that a
// crash names them too).
TEST(UserSessions, EveryRouteIntoAFieldEndsAsTheSynchronousRulesGive) {
  const char* seconds = std::getenv("VARNELO_SESSION_SECONDS");
  const char* onlySeed = std::getenv("VARNELO_SESSION_SEED");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds ? std::atoi(seconds) : 10);
  int sessions = 0;
  // Each run starts from a fresh seed, so that runs together cover new sessions.
  const unsigned first = onlySeed ? static_cast<unsigned>(std::atoi(onlySeed)) : std::random_device()() % 1000000000;
  std::cout << "sessions from seed " << first << "\n";
  for (unsigned seed = first;; ++seed) {
    std::mt19937 random(seed);
    if (std::getenv("VARNELO_SESSION_TRACE")) std::cerr << "seed " << seed << "\n";
    UserSession session([&](unsigned n) { return static_cast<unsigned>(random() % n); });
    bool ok = true;
    for (int step = 0; ok && step < 60; ++step) ok = session.step();
    if (ok) ok = session.settle();
    ++sessions;
    ASSERT_TRUE(ok) << "seed " << seed << ": " << session.failure() << "\nactions:\n" << session.log();
    if (onlySeed || std::chrono::steady_clock::now() > until) break;
  }
  std::cout << sessions << " sessions\n";
}

}  // namespace
}  // namespace varnelo
