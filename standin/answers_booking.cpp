#include "standin/default_answers.h"

void standin::RegisterBookingAnswers(AnswerRegistry&) {}
