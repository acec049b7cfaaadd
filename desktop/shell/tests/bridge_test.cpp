#include <gtest/gtest.h>

#include "core/bridge.hpp"
#include "core/link_service.hpp"

namespace vantrel {
namespace {

class NoEvents final : public EventSink {
 public:
  void emit(std::string_view, const Json&) override {}
};

constexpr std::string_view kPage = "vantrel://app/index.html";

struct Fixture {
  int dispatched = 0;
  std::vector<std::string> launched;
  NoEvents events;
  std::shared_ptr<ApprovedPaths> approved = std::make_shared<ApprovedPaths>();
  Bridge bridge;

  explicit Fixture(std::optional<std::string> dev = std::nullopt)
      : bridge(
            [this](std::string_view command, const Json&, EventSink&) -> std::optional<Result<Json>> {
              ++dispatched;
              if (command == "frontend_ready") return Result<Json>(Json());
              return std::nullopt;
            },
            std::move(dev), "main", front_end_grants(), approved) {
    bridge.add_operation(std::string(kOpenUrlOperation), [this](const Json& a) {
      return open_url(a, [this](std::string_view url) -> Status {
        launched.emplace_back(url);
        return Ok{};
      });
    });
  }
};

TEST(Bridge, AnswersOnlyTheAppsOwnPages) {
  const std::pair<const char*, bool> pages[] = {
      {"vantrel://app/index.html", true}, {"vantrel://app/s/abc?x=1#y", true}, {"vantrel://app", true},
      {"vantrel://app.example.com/", false}, {"vantrel://apps/", false}, {"vantrel://app:1/", false},
      {"http://127.0.0.1:5173/", false}, {"https://example.com/", false}, {"about:blank", false},
      {"data:text/html,x", false}, {"", false},
  };
  for (const auto& [page, answered] : pages) {
    Fixture f;
    const auto answer = f.bridge.handle(page, R"({"cmd":"frontend_ready"})", f.events);
    EXPECT_EQ(answer.ok(), answered) << page;
    EXPECT_EQ(f.dispatched, answered ? 1 : 0) << page;
  }
}

TEST(Bridge, AnswersOnlyTheMainFrameAsTheRelayReportsIt) {
  const auto relayed = [](bool main, std::string_view url, std::string_view message) {
    return Json(Json::Object{{"frame", Json::Object{{"main", main}, {"url", std::string(url)}}},
                             {"message", std::string(message)}})
        .dump();
  };
  const std::tuple<bool, const char*, bool> frames[] = {
      {true, "vantrel://app/index.html", true},
      {false, "vantrel://app/index.html", false},  // a frame of the app's own origin inside the page
      {true, "https://example.com/", false},
      {false, "about:blank", false},
  };
  for (const auto& [main, url, answered] : frames) {
    Fixture f;
    const auto answer = f.bridge.handle_relayed(relayed(main, url, R"({"cmd":"frontend_ready"})"), f.events);
    EXPECT_EQ(answer.ok(), answered) << main << " " << url;
    EXPECT_EQ(f.dispatched, answered ? 1 : 0) << main << " " << url;
  }
  const char* malformed[] = {"", R"({"cmd":"frontend_ready"})", R"({"frame":{"main":true},"message":"{}"})",
                             R"({"frame":{"main":"yes","url":"vantrel://app/"},"message":"{}"})",
                             R"({"frame":{"main":true,"url":"vantrel://app/"},"message":{"cmd":"frontend_ready"}})"};
  for (const char* text : malformed) {
    Fixture f;
    EXPECT_FALSE(f.bridge.handle_relayed(text, f.events)) << text;
    EXPECT_EQ(f.dispatched, 0) << text;
  }
}

TEST(Bridge, TrustsTheDevelopmentOriginOnlyWhenGiven) {
  Fixture dev(std::string("http://127.0.0.1:5173"));
  EXPECT_TRUE(dev.bridge.handle("http://127.0.0.1:5173/", R"({"cmd":"frontend_ready"})", dev.events));
  EXPECT_FALSE(dev.bridge.handle("http://127.0.0.1:51730/", R"({"cmd":"frontend_ready"})", dev.events));
  EXPECT_FALSE(dev.bridge.handle("http://localhost:5173/", R"({"cmd":"frontend_ready"})", dev.events));
}

TEST(Bridge, MalformedAndUnknownMessagesSettleWithAnError) {
  const char* messages[] = {"", "not json", "[]", "{}", R"({"cmd":3})", R"({"cmd":"frontend_ready","args":[1]})",
                            R"({"cmd":"no_such_command"})"};
  for (const char* message : messages) {
    Fixture f;
    const auto answer = f.bridge.handle(kPage, message, f.events);
    ASSERT_FALSE(answer) << message;
    EXPECT_FALSE(answer.error().message.empty());
  }
  Fixture f;
  EXPECT_EQ(f.bridge.handle(kPage, R"({"cmd":"no_such_command"})", f.events).error().message,
            "unknown command: \"no_such_command\"");
  EXPECT_TRUE(f.bridge.handle(kPage, R"({"cmd":"frontend_ready","args":null})", f.events));
}

TEST(Bridge, ChecksServiceCallsAgainstTheGrantsBeforeTheyRun) {
  Fixture f;
  f.bridge.add_operation("window.set_size", [](const Json&) -> Result<Json> { return Json("ran"); });
  f.bridge.add_operation("window.set_title", [](const Json&) -> Result<Json> { return Json("ran"); });
  const auto refused = f.bridge.handle(kPage, R"({"cmd":"window.set_size","args":{}})", f.events);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "not allowed: window.set_size");
  EXPECT_EQ(*f.bridge.handle(kPage, R"({"cmd":"window.set_title"})", f.events).value().as_string(), "ran");
  // Granted but not provided by this shell.
  EXPECT_EQ(f.bridge.handle(kPage, R"({"cmd":"menu.new"})", f.events).error().message, "unknown command: \"menu.new\"");
}

// Holds work until the test runs it, as the window's thread would get it back later.
class HeldWorker final : public Worker {
 public:
  std::vector<std::pair<std::function<Result<Json>()>, Reply>> held;
  void run(std::function<Result<Json>()> work, Reply done) override { held.emplace_back(std::move(work), std::move(done)); }
};

TEST(Bridge, HandsBlockingOperationsToTheWorkerAndRepliesToEveryMessageOnce) {
  Fixture f;
  int reads = 0;
  f.bridge.add_blocking_operation("fs.read_text_file", [&](const Json&) -> Result<Json> {
    ++reads;
    return Json("text");
  });
  f.bridge.add_operation("window.set_title", [](const Json&) -> Result<Json> { return Json("titled"); });
  HeldWorker worker;
  std::vector<std::string> replies;
  const auto record = [&](Result<Json> r) { replies.push_back(r ? *r.value().as_string() : "error: " + r.error().message); };

  f.bridge.handle(SenderFrame{true, kPage}, R"({"cmd":"window.set_title","args":{"title":"t"}})", f.events, worker, record);
  EXPECT_EQ(replies, (std::vector<std::string>{"titled"}));  // at once, on the window's thread

  // A path nobody chose is refused at once, without reaching the disk or the worker.
  f.bridge.handle(SenderFrame{true, kPage}, R"({"cmd":"fs.read_text_file","args":{"path":"/etc/passwd"}})", f.events, worker, record);
  EXPECT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies.back().rfind("error: not allowed", 0), 0u) << replies.back();
  EXPECT_TRUE(worker.held.empty());
  EXPECT_EQ(reads, 0);

  // A chosen file is read by the worker, and the page hears back only when the work is done.
  f.approved->approve("/home/ada/plan.vantrel");
  f.bridge.handle(SenderFrame{true, kPage}, R"({"cmd":"fs.read_text_file","args":{"path":"/home/ada/plan.vantrel"}})", f.events, worker,
                  record);
  ASSERT_EQ(worker.held.size(), 1u);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(replies.size(), 2u);
  auto& [work, done] = worker.held.front();
  done(work());
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(replies, (std::vector<std::string>{"titled", replies[1], "text"}));
}

TEST(LinkService, OpensOnlyWebMailAndTelephoneLinks) {
  const std::pair<const char*, bool> urls[] = {
      {"https://example.com/a?b=c", true}, {"http://example.com", true}, {"mailto:a@example.com", true},
      {"tel:+15551234", true}, {"HTTPS://EXAMPLE.COM/", false}, {"file:///etc/passwd", false},
      {"javascript:alert(1)", false}, {"vantrel://app/index.html", false}, {"ftp://example.com", false},
      {"https:", false}, {"https://exa mple.com", false}, {"https://a.com/\n--x", false}, {"smb://host", false},
  };
  for (const auto& [url, opened] : urls) {
    Fixture f;
    const auto answer =
        f.bridge.handle(kPage, Json(Json::Object{{"cmd", "link.open_url"}, {"args", Json::Object{{"url", url}}}}).dump(),
                        f.events);
    EXPECT_EQ(answer.ok(), opened) << url;
    EXPECT_EQ(f.launched.size(), opened ? 1u : 0u) << url;
  }
}

}  // namespace
}  // namespace vantrel
