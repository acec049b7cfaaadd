/*
 * Drives the command dispatcher with an in-memory credential store and an event sink that only
 * records. A call goes from JSON text through the dispatcher to the store or the sink, and the
 * test then looks at the answer and at what those two kept. The fixture shares the store and the
 * pending path with the dispatcher, so a test can set them up or inspect them at any moment.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/commands.hpp"

namespace vantrel {
namespace {

// Each method counts the call before it looks at `failing`, so a call that fails still shows in
// `calls`, and a count of zero proves the store was not reached.
class FakeStore final : public CredentialStore {
 public:
  std::map<std::string, std::string, std::less<>> entries;
  int calls = 0;
  bool failing = false;

  Result<std::optional<std::string>> read(std::string_view name) override {
    ++calls;
    if (failing) return Error{"service unavailable"};
    auto it = entries.find(name);
    // A missing entry is a success with an empty optional, which keeps "nothing stored" apart from
    // "the store failed".
    return it == entries.end() ? std::optional<std::string>() : std::optional<std::string>(it->second);
  }
  Status write(std::string_view name, std::string_view text) override {
    ++calls;
    if (failing) return Error{"service unavailable"};
    entries[std::string(name)] = std::string(text);
    return Ok{};
  }
  // Removing a name that is not there succeeds too, since erasing by key then removes nothing.
  Status remove(std::string_view name) override {
    ++calls;
    if (failing) return Error{"service unavailable"};
    entries.erase(std::string(name));
    return Ok{};
  }
};

class RecordingEvents final : public EventSink {
 public:
  std::vector<std::pair<std::string, Json>> sent;
  void emit(std::string_view name, const Json& payload) override { sent.emplace_back(std::string(name), payload); }
};

// The text has to be valid JSON, because the parse result is unwrapped without a check.
Json args(std::string_view text) { return Json::parse(text).value(); }

struct Fixture {
  std::shared_ptr<PendingOpen> pending = std::make_shared<PendingOpen>();
  std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>();
  // Has to stay below `pending` and `store`: members are initialised in the order of declaration,
  // and this one is built from both.
  CommandDispatcher dispatch = make_dispatch_command(pending, store);
  RecordingEvents events;

  // Turns the dispatcher's empty optional into an error, so a failed result means either a refusal
  // or an unknown command. Use `dispatch` itself where the two must be told apart.
  Result<Json> call(std::string_view command, std::string_view arguments = "{}") {
    auto answer = dispatch(command, args(arguments), events);
    if (!answer) return Error{"not handled"};
    return std::move(*answer);
  }
};

TEST(CredentialCommands, StoreReadReplaceAndDeleteThroughTheStore) {
  Fixture f;
  EXPECT_TRUE(f.call(kReadCredential, R"({"name":"pellorn-byok-key"})").value().is_null());
  EXPECT_TRUE(f.call(kStoreCredential, R"({"name":"pellorn-byok-key","text":"sk-one"})").value().is_null());
  EXPECT_TRUE(f.call(kStoreCredential, R"({"name":"pellorn-byok-key","text":"sk-two"})"));
  EXPECT_EQ(*f.call(kReadCredential, R"({"name":"pellorn-byok-key"})").value().as_string(), "sk-two");
  EXPECT_TRUE(f.call(kReadCredential, R"({"name":"pellorn-lm-key"})").value().is_null());
  // Empty text deletes the entry instead of storing an empty one, so the map ends with no key at
  // all.
  EXPECT_TRUE(f.call(kStoreCredential, R"({"name":"pellorn-byok-key","text":""})").value().is_null());
  EXPECT_TRUE(f.store->entries.empty());
  EXPECT_TRUE(f.call(kReadCredential, R"({"name":"pellorn-byok-key"})").value().is_null());
}

TEST(CredentialCommands, RefuseBadArgumentsWithoutTouchingTheStore) {
  // Names match exactly, case included, and a missing, null or numeric `text` is refused rather
  // than taken as a deletion.
  const std::pair<std::string_view, std::string_view> calls[] = {
      {kReadCredential, R"({})"},
      {kReadCredential, R"({"name":"pellorn-other-key"})"},
      {kReadCredential, R"({"name":"PELLORN-LM-KEY"})"},
      {kReadCredential, R"({"name":7})"},
      {kStoreCredential, R"({"name":"login","text":"x"})"},
      {kStoreCredential, R"({"name":"pellorn-lm-key"})"},
      {kStoreCredential, R"({"name":"pellorn-lm-key","text":null})"},
      {kStoreCredential, R"({"name":"pellorn-lm-key","text":42})"},
  };
  for (const auto& [command, arguments] : calls) {
    // A new fixture for each row makes the zero count below belong to that row alone.
    Fixture f;
    EXPECT_FALSE(f.call(command, arguments)) << command << " " << arguments;
    EXPECT_EQ(f.store->calls, 0) << arguments;
  }
}

TEST(CredentialCommands, StoreFailuresAreErrorsThatNeverCarryTheText) {
  Fixture f;
  f.store->failing = true;
  auto stored = f.call(kStoreCredential, R"({"name":"pellorn-lm-key","text":"sk-secret-123"})");
  ASSERT_FALSE(stored);
  EXPECT_EQ(stored.error().message.find("sk-secret-123"), std::string::npos);
  EXPECT_FALSE(f.call(kReadCredential, R"({"name":"pellorn-lm-key"})"));
  // Empty text takes the deletion path, so this covers a failing `remove` after the failing
  // `write` and `read` above.
  EXPECT_FALSE(f.call(kStoreCredential, R"({"name":"pellorn-lm-key","text":""})"));
}

TEST(FrontendReady, HandsThePendingPathOverOnceAndAlwaysAnswersNull) {
  Fixture f;
  f.pending->path = "docs/plan.vantrel";
  EXPECT_TRUE(f.call(kFrontendReady).value().is_null());
  // The first call took the path out of `pending`, so this one finds none and the sink still holds
  // one event.
  EXPECT_TRUE(f.call(kFrontendReady).value().is_null());
  ASSERT_EQ(f.events.sent.size(), 1u);
  EXPECT_EQ(f.events.sent[0].first, "menu://open-path");
  EXPECT_EQ(f.events.sent[0].second, Json("docs/plan.vantrel"));
  EXPECT_FALSE(f.pending->path);
}

TEST(FrontendReady, EmitsNothingWithoutAPendingPath) {
  Fixture f;
  EXPECT_TRUE(f.call(kFrontendReady).value().is_null());
  EXPECT_TRUE(f.events.sent.empty());
}

TEST(Dispatcher, LeavesOtherCommandsToTheShell) {
  Fixture f;
  // The outer optional is what counts here: empty means "not mine", while an error inside it would
  // mean the command was recognised and failed.
  EXPECT_FALSE(f.dispatch("plugin:fs|read_text_file", args("{}"), f.events).has_value());
  EXPECT_FALSE(f.dispatch("", args("{}"), f.events).has_value());
}

}  // namespace
}  // namespace vantrel
