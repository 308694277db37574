/*
 * Holds the one application factory in a function-local static, so static initialisers in other
 * files can register in whatever order they run.
 */
#include "host/AppEntry.h"

namespace host {
namespace {
AppFactory& factorySlot() {
    static AppFactory factory;
    return factory;
}
}  // namespace

bool registerApp(AppFactory factory) {
    factorySlot() = std::move(factory);
    return true;
}

const AppFactory& registeredApp() { return factorySlot(); }

}  // namespace host
