#pragma once

namespace game {

// Analytics ids of the play-time milestones, the highest threshold passed ("above", in seconds);
// 0 when none is.

// Today's play: 104 above half an hour up to 108 above an hour and a half.
int DailyPlayEventId(double dailyOnlineSeconds);

// Play since installation, within its first 24 hours: 97 and 98 above 4,500 and 5,400 s; the
// lower steps 94 to 96 only on the first day played (startGameTime 1).
int FirstDayPlayEventId(double playSeconds, int startGameTime);

// Play since installation, within its first 48 hours: 99 above half an hour up to 103 above
// two and a half hours.
int SecondDayPlayEventId(double playSeconds);

}  // namespace game
