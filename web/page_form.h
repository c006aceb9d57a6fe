#pragma once

// The one form of the page, made by tv_start (core_api.cpp), for the page's other C functions.

#include <string>

#include "form/form1.h"

tarvelo::form::Form1& PageForm();

// The selectors of share_api.cpp's texts as members of the core's description (core_api.cpp):
// "share":{"fragment":0,...},"menu":{"text":0,...}.
std::string ShareDescription();
