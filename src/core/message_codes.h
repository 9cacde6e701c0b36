#pragma once
// The numbers of the messages of row 22, apart from the table that holds their texts, so
// that what names a message (a rule set's refusals) needs nothing of the screen.

namespace sslog {

// The numbers of the messages, as showMessage takes them.
enum MessageCode : int {
  kMsgLogging = 1,        // Logging QSO ... F1 = Validate Entry
  kMsgEditing = 2,        // Editing Previous QSO
  kMsgSelectItem = 3,     // Select Item to Edit
  kMsgDupe = 4,           // DUP !!!!! (with its tone, blanks the call, holds a second)
  kMsgBreak = 5,          // Take a break from Contest Now ( Y or N ) ?
  kMsgBadSection = 6,     // INVALID Section
  kMsgBadCheck = 7,       // Invalid CHECK #
  kMsgWritingData = 9,    // Writing Contest Data...
  kMsgUpdating = 10,      // Updating Contest Info and Checking For New Mult...
  kMsgOneMoment = 11,     // One Moment Please...
  kMsgEnterBand = 12,     // Enter Current Band
  kMsgWritingSheet = 13,  // Writing Log Sheet (SWEEPS.TXT)
  kMsgPressAnyKey = 14,   // Press Any Key
  kMsgBadCheckNow = 16,   // Invalid CHECK # (today's rules: 00-99)
  kMsgBadPrec = 17,       // INVALID Precedence (today's rules)
  kMsgBadBand = 18,       // INVALID Band, with the six bands
  kMsgEmptyCall = 19,     // Incomplete QSO - CALL is empty (F1)
  kMsgEmptyHisNumber,     // ... His# is empty
  kMsgEmptyPrec,          // ... PREC is empty
  kMsgEmptyCheck,         // ... Check is empty
  kMsgEmptySection,       // ... Section is empty
  kMsgLogChanged = 24,    // SS.DAT CHANGED outside the logger (with the refusal tone)
};

}  // namespace sslog
