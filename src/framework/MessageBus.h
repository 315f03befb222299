#pragma once
#include <array>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace curbside {

// Publish/subscribe by record type. Send calls the handlers of the record's type at once, in the
// order they were bound, each with its own copy. A handler that throws does not stop the others;
// the failure goes to OnHandleMessageException when set, and is dropped otherwise.
class MessageBus {
 public:
  // Identity of a bound handler: the receiving object and the method.
  struct HandlerId {
    const void* receiver = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    bool operator==(const HandlerId& other) const {
      return receiver == other.receiver && method == other.method;
    }
  };
  struct Entry {
    HandlerId id;
    std::function<void(const void*)> invoke;  // takes a pointer to the record
  };
  using HandlerTable = std::map<std::type_index, std::vector<Entry>>;

  MessageBus() = default;
  explicit MessageBus(HandlerTable table) : table_(std::move(table)) {}

  std::function<void(std::exception_ptr)> OnHandleMessageException;

  template <class T, class R>
  void Bind(R* receiver, void (R::*method)(T)) {
    BindEntry<T>(MakeId(receiver, method), [receiver, method](const void* m) {
      (receiver->*method)(*static_cast<const T*>(m));
    });
  }
  template <class T, class R>
  void Bind(R* receiver, void (R::*method)(const T&)) {
    BindEntry<T>(MakeId(receiver, method), [receiver, method](const void* m) {
      T copy = *static_cast<const T*>(m);
      (receiver->*method)(copy);
    });
  }
  template <class T, class R>
  void UnBind(R* receiver, void (R::*method)(T)) {
    UnBindEntry<T>(MakeId(receiver, method));
  }
  template <class T, class R>
  void UnBind(R* receiver, void (R::*method)(const T&)) {
    UnBindEntry<T>(MakeId(receiver, method));
  }

  template <class T>
  void Send(const T& message) {
    auto it = table_.find(std::type_index(typeid(T)));
    if (it == table_.end()) return;
    // A snapshot: handlers may bind or unbind while the message is delivered.
    std::vector<Entry> snapshot = it->second;
    for (const Entry& entry : snapshot) {
      T copy = message;
      try {
        entry.invoke(&copy);
      } catch (...) {
        if (OnHandleMessageException) OnHandleMessageException(std::current_exception());
      }
    }
  }

  // Number of entries bound for T; -1 when T never had a list.
  template <class T>
  int HandlerCount() const {
    auto it = table_.find(std::type_index(typeid(T)));
    return it == table_.end() ? -1 : static_cast<int>(it->second.size());
  }

 private:
  template <class R, class M>
  static HandlerId MakeId(R* receiver, M method) {
    static_assert(sizeof(M) <= sizeof(HandlerId::method), "member pointer too large");
    HandlerId id;
    id.receiver = receiver;
    std::memcpy(id.method.data(), &method, sizeof(M));
    return id;
  }
  template <class T>
  void BindEntry(HandlerId id, std::function<void(const void*)> invoke) {
    table_[std::type_index(typeid(T))].push_back({id, std::move(invoke)});
  }
  template <class T>
  void UnBindEntry(const HandlerId& id) {
    auto it = table_.find(std::type_index(typeid(T)));
    if (it == table_.end()) return;
    auto& list = it->second;
    std::erase_if(list, [&](const Entry& e) { return e.id == id; });
  }

  HandlerTable table_;
};

}  // namespace curbside
