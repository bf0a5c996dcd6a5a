#pragma once
// The outside purchase service as the game sees it: a purchase is asked for with the game's own
// request number, a product name and a quantity; its answer (approved, declined, failed) comes
// back later, never inside the call that asked. An approved purchase is handed out again, also
// in a later run, until the game says it has granted it (`finish`), so a game killed between
// the answer and the grant still gets it; the request number lets the game grant it only once.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace th {

enum class PurchaseAnswer { approved, declined, failed };

/// "approved", "declined" or "failed".
std::string_view purchase_answer_name(PurchaseAnswer answer);

struct PurchaseRequest {
    int id = 0;
    std::string product;
    int quantity = 0;
};

struct PurchaseResult {
    PurchaseRequest request;
    PurchaseAnswer answer = PurchaseAnswer::failed;
};

class PurchaseService {
  public:
    virtual ~PurchaseService() = default;

    /// A run of the game starts: approved purchases not yet finished are handed out again.
    virtual void open_session() = 0;
    /// Asks for a purchase. The answer is among a later `take_answers`.
    virtual void request(const PurchaseRequest& request) = 0;
    /// The answers that have come since the last call, approved ones not yet finished included
    /// once per run.
    virtual std::vector<PurchaseResult> take_answers() = 0;
    /// Tells the service the approved purchase `id` is granted: it is not handed out again.
    virtual void finish(int id) = 0;
    /// The purchase waiting for the player to confirm or cancel, if any.
    virtual std::optional<PurchaseRequest> waiting() const = 0;
    /// The player's answer to the waiting purchase (no effect when none waits).
    virtual void answer(PurchaseAnswer answer) = 0;

    /// The service the game uses: the installed one, else the local store.
    static PurchaseService& current();
    /// Makes `service` the one `current` returns (not owned); null goes back to the local store.
    static void install(PurchaseService* service);
};

} // namespace th
