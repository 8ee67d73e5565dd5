#pragma once
// The audio outputs and inputs a media player or a capture session is given.
//
// Qt 6.4 loses track of one given while another is set (QMediaPlayer::setAudioOutput,
// QMediaCaptureSession::setAudioOutput and setAudioInput): letting go of the old one runs its
// disconnection, which calls the setter with null from within and so clears the new one as it
// is being set. The owner then answers none while it goes on using the new one, its destructor
// leaves the new one pointing back at it, and that one's destructor later calls the setter of
// the freed owner. Given another while one is set, the owner lets go of the one set first, so
// that Qt takes the new one while none is set and detaches it again as the owner goes.
template <class Owner, class Endpoint>
void tarnwickReplaceAudioEndpoint(Owner* owner, Endpoint* (Owner::*getter)() const, void (Owner::*setter)(Endpoint*),
                                  Endpoint* given)
{
  Endpoint* current = (owner->*getter)();
  if (current && given && current != given) {
    (owner->*setter)(nullptr);
  }
  (owner->*setter)(given);
}
