#pragma once
// Qt must never see an exception leave a slot or an event handler. Handler bodies run inside
// Guarded(); QApplication::notify of GuardedApplication is the backstop. Both hand the exception to
// the one display that is installed: the main window's AppException in a normal start, the standard
// display otherwise.
#include <QApplication>
#include <exception>
#include <functional>
#include <type_traits>

using ExceptionDisplay = std::function<void(const std::exception_ptr&)>;

// Installs the display (an empty function: back to the standard display).
void SetExceptionDisplay(ExceptionDisplay display);
// Shows an exception through the installed display.
void HandleException(const std::exception_ptr& error);
// The standard display: an error box with the exception's message.
void ShowStandardException(const std::exception_ptr& error);
// The message text of any exception (PlatformError's message, what() otherwise).
QString ExceptionMessage(const std::exception_ptr& error);

// Runs body and routes any exception to the display. Returns false when one was raised.
bool Guarded(const std::function<void()>& body);

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// connect() whose slot runs inside Guarded(). The slot is a member function of receiver or any
// callable; like connect(), it may take fewer arguments than the signal has.
template <class Slot, class Receiver, class... Args>
concept GuardedSlotFor = (std::is_member_function_pointer_v<Slot> && std::is_invocable_v<Slot, Receiver*, Args...>) ||
                         (!std::is_member_function_pointer_v<Slot> && std::is_invocable_v<Slot, Args...>);

template <class Sender, class Signal, class Receiver, class Slot>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, Receiver* receiver, Slot slot) {
    return QObject::connect(sender, signal, receiver,
                            [receiver, slot](auto&&... args) requires GuardedSlotFor<Slot, Receiver, decltype(args)...> {
                                Guarded([&] {
                                    if constexpr (std::is_member_function_pointer_v<Slot>)
                                        std::invoke(slot, receiver, args...);
                                    else
                                        std::invoke(slot, args...);
                                });
                            });
}
