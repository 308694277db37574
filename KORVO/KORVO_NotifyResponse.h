#pragma once
// The object posted with "NOTIFY_ResponseMessage": which answer the host gave, and an optional
// object (none in every answer the game receives).
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

enum enNotifyResponse {
    NotifyResponseNone = 0,
    NotifyResponsePhotoLibraryGranted = 4000,
    NotifyResponsePhotoLibraryDenied = 4001,
    NotifyResponseCameraGranted = 4002,
    NotifyResponseCameraDenied = 4003,
};

class KORVO_NotifyResponse : public engine::Ref {
public:
    static KORVO_NotifyResponse* create(enNotifyResponse response, engine::Ref* object = nullptr);
    bool init(enNotifyResponse response, engine::Ref* object);

    virtual enNotifyResponse getResponse() const { return response_; }
    virtual void setResponse(enNotifyResponse response) { response_ = response; }
    virtual engine::Ref* getObject() const { return object_.get(); }
    virtual void setObject(engine::Ref* object) { object_ = object; }

private:
    enNotifyResponse response_ = NotifyResponseNone;
    engine::RefPtr<engine::Ref> object_;
};
