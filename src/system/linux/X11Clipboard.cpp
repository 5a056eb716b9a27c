/*
 * Holds the X CLIPBOARD selection for text on a thread of its own, with its own XCB connection and
 * a 1x1 input-only window. Callers of Own and HandOver leave requests under the mutex and wake the
 * thread through a pipe. The thread gets a server timestamp from a property change, becomes the
 * owner, and answers selection requests: TARGETS, TIMESTAMP, MULTIPLE, and UTF-8 or Latin-1 text,
 * with large texts sent in INCR pieces. Results go back through the condition variable. HandOver
 * asks a clipboard manager to save the text or, without one, waits for a paste to fetch it.
 */
#include "system/linux/X11Clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "system/DesktopLog.h"
#include "system/Utf8.h"
#include "system/linux/X11Util.h"

namespace corvane::x11 {
namespace {

using Clock = std::chrono::steady_clock;

// A text larger than this goes to a requestor in pieces of this size (INCR).
constexpr std::size_t kLargestPiece = 256 * 1024;
// A transfer in pieces that the requestor stops reading is dropped after this.
constexpr auto kTransferTimeout = std::chrono::seconds(10);
// How long Own waits for the server to confirm the new owner.
constexpr auto kOwnBound = std::chrono::seconds(2);

// Indexes into State::atoms, in the same order as the names that Start passes to InternAtoms;
// kAtomCount must stay last.
enum AtomIndex {
  kClipboard, kTargets, kTimestamp, kMultiple, kUtf8, kText, kMimeUtf8, kIncr, kAtomPair, kManager, kSaveTargets,
  kStampProperty, kSaveProperty, kAtomCount
};

// ISO Latin-1 for the STRING target: characters beyond it become "?".
std::string ToLatin1(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // Taking at least one keeps the loop advancing even where the sequence length comes back as
    // zero.
    const std::size_t length = std::max<std::size_t>(Utf8SequenceLength(utf8, i), 1);
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (length == 1) {
      out += static_cast<char>(lead);
    } else if (length == 2 && lead <= 0xC3) {
      out += static_cast<char>(((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
    } else {
      out += '?';
    }
    i += length;
  }
  return out;
}

}  // namespace

// State shared by the clipboard thread and its callers; the fields before the mutex are set up in
// Start before the thread begins.
struct Clipboard::State {
  Connection connection;
  xcb_window_t window = XCB_WINDOW_NONE;
  std::vector<xcb_atom_t> atoms;
  // Lowered in Start so that one piece fits in the server's maximum request length.
  std::size_t largestPiece = kLargestPiece;
  // A pipe: callers write a byte to wake[1] so that the thread's poll returns, and the thread
  // drains wake[0].
  int wake[2] = {-1, -1};
  std::thread thread;

  // Shared with the callers, under mutex.
  mutable std::mutex mutex;
  std::condition_variable changed;
  bool stop = false;
  bool ownRequested = false;
  std::string requestedText;
  bool requestedHasText = false;
  std::uint64_t ownRequests = 0;  // ownership changes asked for
  std::uint64_t ownAnswers = 0;   // and answered
  bool ownResult = false;
  bool handOverRequested = false;
  // Decided by the thread in AskManager; HandOver waits on it together with managerTookIt or
  // fetches.
  enum class HandOver { kUndecided, kToManager, kNoManager } handOver = HandOver::kUndecided;
  bool owns = false;
  bool managerTookIt = false;
  // Text conversions served since the last FinishOwning; TARGETS and TIMESTAMP answers are not
  // counted.
  int fetches = 0;

  // The thread's own.
  std::string text;
  bool hasText = false;
  // Server time at which ownership was taken; it answers TIMESTAMP, refuses older requests and
  // dates the manager's SAVE_TARGETS request.
  xcb_timestamp_t ownTime = XCB_CURRENT_TIME;
  // True from StartOwning until the stamp's PropertyNotify arrives and FinishOwning runs.
  bool awaitingStamp = false;
  struct Transfer {
    xcb_window_t requestor;
    xcb_atom_t property;
    xcb_atom_t type;
    std::string data;
    // Start of the next piece; it moves past data.size() once the closing zero-length piece has
    // gone out.
    std::size_t offset;
    // Time of the last piece, used to drop transfers stalled longer than kTransferTimeout.
    Clock::time_point last;
  };
  std::vector<Transfer> transfers;

  xcb_connection_t* c() const { return connection.get(); }
  xcb_atom_t atom(AtomIndex index) const { return atoms[index]; }

  // The pipe is non-blocking, so the byte is dropped when the pipe is full; the bytes already in
  // it still wake the thread.
  void Wake() {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(wake[1], &byte, 1);
  }

  void Run();
  void HandleEvent(xcb_generic_event_t* event);
  void StartOwning();
  void FinishOwning(xcb_timestamp_t time);
  void AnswerRequest(const xcb_selection_request_event_t& request);
  bool Convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
  void SendPiece(Transfer& transfer);
  void AskManager();
  void SetOwns(bool owns);
};

// Turns CR LF into LF and replaces each byte that does not start a valid UTF-8 sequence with
// U+FFFD; for example, "a\r\nb" becomes "a\nb", while a lone '\r' stays.
std::string Clipboard::CleanText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}

// On failure it returns null with problem set; ~Clipboard, run on the discarded object, then finds
// no thread to join.
std::unique_ptr<Clipboard> Clipboard::Start(const char* display, std::string& problem) {
  std::unique_ptr<Clipboard> clipboard(new Clipboard);
  clipboard->m = std::make_unique<State>();
  State& s = *clipboard->m;
  int screenNumber = 0;
  s.connection = Connect(display, screenNumber, problem);
  if (!s.connection) return nullptr;
  xcb_screen_t* screen = ScreenOf(s.c(), screenNumber);
  s.atoms = InternAtoms(s.c(), {"CLIPBOARD", "TARGETS", "TIMESTAMP", "MULTIPLE", "UTF8_STRING", "TEXT",
                                "text/plain;charset=utf-8", "INCR", "ATOM_PAIR", "CLIPBOARD_MANAGER", "SAVE_TARGETS",
                                "_CORVANE_STAMP", "_CORVANE_SAVE_TARGETS"});
  s.window = xcb_generate_id(s.c());
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  // The window receives PropertyNotify for its own properties, which StartOwning uses to get a
  // server time.
  xcb_create_window(s.c(), XCB_COPY_FROM_PARENT, s.window, screen->root, -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
  const char title[] = "Corvane clipboard";
  xcb_change_property(s.c(), XCB_PROP_MODE_REPLACE, s.window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      sizeof title - 1, title);
  const std::uint32_t maximum = xcb_get_maximum_request_length(s.c());  // in 4-byte words
  // The maximum is in 4-byte words, and 256 words are left for the request header; a maximum of
  // 65535 gives (65535 - 256) * 4 = 261116 bytes, below kLargestPiece. At 1024 words or fewer the
  // default stays.
  if (maximum > 1024) s.largestPiece = std::min<std::size_t>(kLargestPiece, (maximum - 256) * 4u);
  if (pipe2(s.wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    problem = "cannot make the clipboard's wake-up pipe";
    return nullptr;
  }
  xcb_flush(s.c());
  // The thread refers to the State, which m keeps alive until ~Clipboard has joined the thread.
  s.thread = std::thread([&s] { s.Run(); });
  return clipboard;
}

// Stop is set under the lock, so both the poll loop and a thread parked in changed.wait after a
// lost connection see it; the pipe is closed only after the join.
Clipboard::~Clipboard() {
  if (!m) return;
  {
    std::lock_guard lock(m->mutex);
    m->stop = true;
    m->changed.notify_all();
  }
  if (m->thread.joinable()) {
    m->Wake();
    m->thread.join();
  }
  for (int fd : m->wake)
    if (fd >= 0) close(fd);
}

// Fails when the thread does not answer within kOwnBound or the server did not make the window the
// owner. With hasText false, the clipboard is taken with no text and offers only TARGETS,
// TIMESTAMP and MULTIPLE.
bool Clipboard::Own(const std::string& text, bool hasText) {
  std::unique_lock lock(m->mutex);
  m->ownRequested = true;
  m->requestedText = hasText ? CleanText(text) : std::string();
  m->requestedHasText = hasText;
  // FinishOwning sets ownAnswers to ownRequests, answering every pending request at once; a second
  // Own before the thread runs replaces the first one's text.
  const std::uint64_t request = ++m->ownRequests;
  m->Wake();
  const bool answered =
      m->changed.wait_for(lock, kOwnBound, [&] { return m->ownAnswers >= request || m->stop; });
  if (!answered || !m->ownResult) {
    lock.unlock();
    ReportDesktopProblem("the clipboard: the X server did not make this process the owner of CLIPBOARD; the text "
                         "cannot be pasted");
    return false;
  }
  return true;
}

// Waits at most the given milliseconds for the text to be kept, either by a manager that answered
// SAVE_TARGETS or, without a manager, by a first fetch. Losing ownership or stopping ends the wait
// early.
void Clipboard::HandOver(DWORD milliseconds) {
  std::unique_lock lock(m->mutex);
  if (!m->owns || m->stop) return;
  // A clipboard manager, where one runs, keeps the text after this process
  // has ended; without one, the text lives until a paste has fetched it.
  m->handOverRequested = true;
  // Reset so that a decision from an earlier HandOver cannot end this wait before AskManager has
  // run.
  m->handOver = State::HandOver::kUndecided;
  m->Wake();
  m->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] {
    using enum State::HandOver;
    return !m->owns || m->stop || (m->handOver == kToManager && m->managerTookIt) ||
           (m->handOver == kNoManager && m->fetches > 0);
  });
}

bool Clipboard::Owns() const {
  std::lock_guard lock(m->mutex);
  return m->owns;
}

int Clipboard::Fetches() const {
  std::lock_guard lock(m->mutex);
  return m->fetches;
}

void Clipboard::State::SetOwns(bool value) {
  std::lock_guard lock(mutex);
  owns = value;
  changed.notify_all();
}

// Each turn handles queued events and then sleeps in poll. It wakes on X data, a wake byte, or one
// second when transfers are pending. It then takes the callers' requests, reads new events and
// drops stalled transfers.
void Clipboard::State::Run() {
  for (;;) {
    pollfd descriptors[2] = {{xcb_get_file_descriptor(c()), POLLIN, 0}, {wake[0], POLLIN, 0}};
    // Events the library has already read (while waiting for a reply) are
    // handled before sleeping.
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(c())) {
      HandleEvent(event);
      std::free(event);
    }
    // The one-second timeout lets stalled INCR transfers be dropped even when no event arrives.
    poll(descriptors, 2, transfers.empty() ? -1 : 1000);
    char drain[64];
    // Empties the non-blocking pipe so that the next poll sleeps again.
    while (read(wake[0], drain, sizeof drain) > 0) {
    }
    bool startOwning = false, askManager = false;
    {
      std::lock_guard lock(mutex);
      if (stop) return;
      if (ownRequested) {
        ownRequested = false;
        text = std::move(requestedText);
        hasText = requestedHasText;
        startOwning = true;
      }
      if (handOverRequested) {
        handOverRequested = false;
        askManager = true;
      }
    }
    // Run outside the lock, since AskManager waits for a server reply and takes the mutex itself.
    if (startOwning) StartOwning();
    if (askManager) AskManager();
    while (xcb_generic_event_t* event = xcb_poll_for_event(c())) {
      HandleEvent(event);
      std::free(event);
    }
    if (xcb_connection_has_error(c())) {
      SetOwns(false);
      ReportDesktopProblem("the clipboard lost its connection to the X server");
      // Nothing more can be served: answer what waits, then wait to be stopped.
      std::unique_lock lock(mutex);
      // Answers every outstanding Own as failed, so no caller has to wait out kOwnBound.
      ownAnswers = ownRequests;
      ownResult = false;
      changed.notify_all();
      changed.wait(lock, [&] { return stop; });
      return;
    }
    const auto now = Clock::now();
    std::erase_if(transfers, [&](const Transfer& transfer) { return now - transfer.last > kTransferTimeout; });
  }
}

void Clipboard::State::StartOwning() {
  // ICCCM: a selection is taken with a real server time, which a property
  // change on this process's own window gives.
  awaitingStamp = true;
  // A zero-length append changes nothing, but the server still sends PropertyNotify carrying its
  // current time.
  xcb_change_property(c(), XCB_PROP_MODE_APPEND, window, atom(kStampProperty), XCB_ATOM_INTEGER, 32, 0, nullptr);
  xcb_flush(c());
}

// SetSelectionOwner has no reply and has no effect for a time older than the selection's last
// change, so the owner is read back to learn the result.
void Clipboard::State::FinishOwning(xcb_timestamp_t time) {
  awaitingStamp = false;
  xcb_set_selection_owner(c(), window, atom(kClipboard), time);
  xcb_get_selection_owner_reply_t* reply =
      xcb_get_selection_owner_reply(c(), xcb_get_selection_owner(c(), atom(kClipboard)), nullptr);
  const bool owned = reply && reply->owner == window;
  std::free(reply);
  ownTime = time;
  // Transfers of the previous text are dropped, and fetches and managerTookIt start anew for this
  // ownership.
  transfers.clear();
  std::lock_guard lock(mutex);
  owns = owned;
  fetches = 0;
  managerTookIt = false;
  ownResult = owned;
  ownAnswers = ownRequests;
  changed.notify_all();
}

void Clipboard::State::AskManager() {
  xcb_get_selection_owner_reply_t* reply =
      xcb_get_selection_owner_reply(c(), xcb_get_selection_owner(c(), atom(kManager)), nullptr);
  // Without text there is nothing for a manager to save, so that case is treated as no manager.
  const bool managed = reply && reply->owner != XCB_WINDOW_NONE && hasText;
  std::free(reply);
  {
    std::lock_guard lock(mutex);
    managerTookIt = false;
    handOver = managed ? HandOver::kToManager : HandOver::kNoManager;
    changed.notify_all();
  }
  if (!managed) return;  // the caller waits for a paste
  const xcb_atom_t targets[] = {atom(kUtf8), XCB_ATOM_STRING, atom(kText), atom(kMimeUtf8)};
  // The targets for the manager to save go into a property on this window, which the SAVE_TARGETS
  // conversion names.
  xcb_change_property(c(), XCB_PROP_MODE_REPLACE, window, atom(kSaveProperty), XCB_ATOM_ATOM, 32,
                      sizeof targets / sizeof targets[0], targets);
  xcb_convert_selection(c(), window, atom(kManager), atom(kSaveTargets), atom(kSaveProperty), ownTime);
  xcb_flush(c());
}

void Clipboard::State::HandleEvent(xcb_generic_event_t* event) {
  // The high bit marks events that another client sent with SendEvent; masking it handles them
  // like server events.
  switch (event->response_type & 0x7F) {
    case XCB_PROPERTY_NOTIFY: {
      const auto& notify = *reinterpret_cast<xcb_property_notify_event_t*>(event);
      // The stamp counts only while awaitingStamp is set, so later changes of that property are
      // not taken as a new ownership.
      if (notify.window == window && notify.atom == atom(kStampProperty) && awaitingStamp) {
        FinishOwning(notify.time);
        return;
      }
      // Otherwise, only a deletion matters: a requestor deleting its property asks for the next
      // INCR piece.
      if (notify.state != XCB_PROPERTY_DELETE) return;
      for (auto it = transfers.begin(); it != transfers.end(); ++it) {
        if (it->requestor == notify.window && it->property == notify.atom) {
          SendPiece(*it);
          // The transfer ends once the zero-length piece has pushed offset past the data; the
          // return right after erase keeps the iterator from being used again.
          if (it->offset > it->data.size()) transfers.erase(it);
          return;
        }
      }
      return;
    }
    case XCB_SELECTION_REQUEST:
      AnswerRequest(*reinterpret_cast<xcb_selection_request_event_t*>(event));
      return;
    case XCB_SELECTION_CLEAR: {
      const auto& clear = *reinterpret_cast<xcb_selection_clear_event_t*>(event);
      // Another client took CLIPBOARD, so the text is dropped and later text conversions are
      // refused.
      if (clear.selection == atom(kClipboard)) {
        text.clear();
        hasText = false;
        SetOwns(false);
      }
      return;
    }
    case XCB_SELECTION_NOTIFY: {
      const auto& notify = *reinterpret_cast<xcb_selection_notify_event_t*>(event);
      // Any SelectionNotify for CLIPBOARD_MANAGER sets managerTookIt, which ends a HandOver wait.
      if (notify.selection == atom(kManager)) {
        std::lock_guard lock(mutex);
        managerTookIt = true;
        changed.notify_all();
      }
      return;
    }
    default:
      return;
  }
}

// Each request gets a SelectionNotify; its property stays None, meaning refusal, unless a
// conversion was written.
void Clipboard::State::AnswerRequest(const xcb_selection_request_event_t& request) {
  xcb_selection_notify_event_t reply{};
  reply.response_type = XCB_SELECTION_NOTIFY;
  reply.time = request.time;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.property = XCB_ATOM_NONE;
  bool owned;
  {
    std::lock_guard lock(mutex);
    owned = owns;
  }
  // A request from before this process took the clipboard is refused.
  const bool current = request.time == XCB_CURRENT_TIME || request.time >= ownTime;
  if (owned && current && request.selection == atom(kClipboard) && request.owner == window) {
    // Obsolete requestors pass no property: the target names it.
    const xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
    // The requestor's ATOM_PAIR property lists target/property pairs. Each pair that cannot be
    // converted, and any nested MULTIPLE, gets None as its property, and the list is written back.
    if (request.target == atom(kMultiple)) {
      if (std::optional<Property> pairs = GetProperty(c(), request.requestor, property, atom(kAtomPair));
          pairs && pairs->format == 32) {
        std::vector<std::uint32_t> answered = pairs->values;
        // With an odd count, the last lone atom is left as it is.
        for (std::size_t i = 0; i + 1 < answered.size(); i += 2)
          if (answered[i] == atom(kMultiple) || !Convert(request.requestor, answered[i], answered[i + 1]))
            answered[i + 1] = XCB_ATOM_NONE;
        xcb_change_property(c(), XCB_PROP_MODE_REPLACE, request.requestor, property, atom(kAtomPair), 32,
                            static_cast<std::uint32_t>(answered.size()), answered.data());
        reply.property = property;
      }
    } else if (Convert(request.requestor, request.target, property)) {
      reply.property = property;
    }
  }
  // Sent with an empty event mask, so the event goes to the client that created the requestor
  // window.
  xcb_send_event(c(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&reply));
  xcb_flush(c());
}

// Writes one target's data into the requestor's property and returns whether it did; TARGETS and
// TIMESTAMP succeed even without text.
bool Clipboard::State::Convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property) {
  if (target == atom(kTargets)) {
    std::vector<xcb_atom_t> targets = {atom(kTargets), atom(kTimestamp), atom(kMultiple)};
    if (hasText) targets.insert(targets.end(), {atom(kUtf8), XCB_ATOM_STRING, atom(kText), atom(kMimeUtf8)});
    xcb_change_property(c(), XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(targets.size()), targets.data());
    return true;
  }
  if (target == atom(kTimestamp)) {
    xcb_change_property(c(), XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1, &ownTime);
    return true;
  }
  if (!hasText) return false;
  xcb_atom_t type;
  std::string data;
  if (target == XCB_ATOM_STRING) {
    type = XCB_ATOM_STRING;
    data = ToLatin1(text);
  } else if (target == atom(kUtf8) || target == atom(kText) || target == atom(kMimeUtf8)) {
    // TEXT is answered as UTF8_STRING, while the MIME target keeps its own type.
    type = target == atom(kMimeUtf8) ? target : atom(kUtf8);
    data = text;
  } else {
    return false;
  }
  {
    std::lock_guard lock(mutex);
    ++fetches;
    changed.notify_all();
  }
  if (data.size() <= largestPiece) {
    xcb_change_property(c(), XCB_PROP_MODE_REPLACE, requestor, property, type, 8,
                        static_cast<std::uint32_t>(data.size()), data.data());
    return true;
  }
  // In pieces: the requestor deletes the property to ask for each next one.
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  // The requestor's window must report PropertyNotify to this client so that its deletions arrive;
  // the INCR property holds the total size, clamped to 32 bits.
  xcb_change_window_attributes(c(), requestor, XCB_CW_EVENT_MASK, &events);
  const std::uint32_t size = static_cast<std::uint32_t>(std::min<std::size_t>(data.size(), UINT32_MAX));
  xcb_change_property(c(), XCB_PROP_MODE_REPLACE, requestor, property, atom(kIncr), 32, 1, &size);
  // A new transfer to the same requestor and property replaces an older one.
  std::erase_if(transfers, [&](const Transfer& t) { return t.requestor == requestor && t.property == property; });
  // No piece is sent yet; the first goes out when the requestor deletes the INCR property.
  transfers.push_back({requestor, property, type, std::move(data), 0, Clock::now()});
  return true;
}

void Clipboard::State::SendPiece(Transfer& transfer) {
  // After the last piece comes one of length zero; then the transfer ends
  // (offset past the end).
  const std::size_t start = std::min(transfer.offset, transfer.data.size());
  const std::size_t length = std::min(largestPiece, transfer.data.size() - start);
  xcb_change_property(c(), XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, transfer.type, 8,
                      static_cast<std::uint32_t>(length), transfer.data.data() + start);
  xcb_flush(c());
  // For 600000 bytes in 262144-byte pieces, offset goes 262144, 524288 and 600000; the empty piece
  // then sets 600001, which ends the transfer.
  transfer.offset = length == 0 ? transfer.data.size() + 1 : start + length;
  transfer.last = Clock::now();
}

}  // namespace corvane::x11
