// The whole interface of the character-code conversion library, for callers that want more than one part
// of it. The settings and XML writers need only utf8_engines.h and kana_maps.h (init_textcodec).
#pragma once

#include "textcodec/bom_engines.h"
#include "textcodec/code_tables.h"
#include "textcodec/composed_engines.h"
#include "textcodec/encoding_detection.h"
#include "textcodec/engine_factories.h"
#include "textcodec/jis_engines.h"
#include "textcodec/kana_maps.h"
#include "textcodec/sjis_euc_engines.h"
#include "textcodec/translate_engine.h"
#include "textcodec/utf8_engines.h"
#include "textcodec/word_engines.h"
