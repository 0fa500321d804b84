// Connects a widget's signal to a handler that runs guarded (GuardedUi): what
// the handler lets out is shown in the general error box and the program goes
// on. Every window connects its command, button and timer handlers this way.
#pragma once

#include "platform/Guarded.h"

#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

namespace orvo {

namespace guarded_connect {

template <typename... Args>
struct Parameters {
};

// The parameters a handler takes: a member function's, or those of a function
// object's call operator (a lambda's).
template <typename Handler>
struct ParametersOf : ParametersOf<decltype(&Handler::operator())> {
};
template <typename Class, typename Result, typename... Args>
struct ParametersOf<Result (Class::*)(Args...)> {
    using type = Parameters<Args...>;
};
template <typename Class, typename Result, typename... Args>
struct ParametersOf<Result (Class::*)(Args...) const> {
    using type = Parameters<Args...>;
};

// A slot that takes exactly the handler's parameters, so that Qt hands on as
// many of the signal's arguments as the handler asks for, first ones first.
//
// Qt ends a connection only when its receiver's QObject part goes, after the
// receiver's own destructor has run. A window's base classes still send on
// the way out: hiding the dialog takes the focus from a line edit, which
// reports its editing finished. The slot therefore holds the receiver as the
// QObject it stays to the end and finds its own type again at every call;
// once the receiver's own destructor is over that type is gone, and the
// handler, whose members are gone with it, is skipped.
template <typename Receiver, typename Handler, typename... Args>
auto GuardedSlot(Receiver* receiver, Handler handler, Parameters<Args...>)
{
    QObject* const object = receiver;
    return [object, handler = std::move(handler)](Args... args) {
        auto* const whole = dynamic_cast<Receiver*>(object);
        if (whole == nullptr)
            return;
        GuardedUi([&] {
            if constexpr (std::is_member_function_pointer_v<Handler>)
                std::invoke(handler, whole, std::forward<Args>(args)...);
            else
                std::invoke(handler, std::forward<Args>(args)...);
        });
    };
}

}  // namespace guarded_connect

// Runs `handler` guarded whenever `sender` emits `signal`. The handler is a
// member function of `receiver` (ConnectGuarded(button, &QPushButton::clicked,
// this, &TForm::OkBtnClick)) or a lambda that lives as long as `receiver`
// does; either takes the signal's first arguments or none. The handler never
// runs once the receiver's destructor has run, and `type` is Qt's (a queued
// one stays queued).
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, Receiver* receiver, Handler handler,
                                       Qt::ConnectionType type = Qt::AutoConnection)
{
    static_assert(std::is_base_of_v<QObject, Receiver>, "the receiver ends the connection, so it is a QObject");
    using Takes = typename guarded_connect::ParametersOf<Handler>::type;
    return QObject::connect(sender, signal, receiver,
                            guarded_connect::GuardedSlot(receiver, std::move(handler), Takes{}), type);
}

}  // namespace orvo
