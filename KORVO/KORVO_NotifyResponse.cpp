/*
 * create() passes both arguments to init(), which stores them and cannot fail, holding the object
 * through a RefPtr.
 */
#include "KORVO/KORVO_NotifyResponse.h"

KORVO_NotifyResponse* KORVO_NotifyResponse::create(enNotifyResponse response, engine::Ref* object) {
    return engine::createAutoreleased<KORVO_NotifyResponse>(response, object);
}

bool KORVO_NotifyResponse::init(enNotifyResponse response, engine::Ref* object) {
    response_ = response;
    object_ = object;
    return true;
}
