#pragma once
// The failure codes for the operating system's refusals of the record files' calls, by errno, in
// one table, so that a refusal gets the same code wherever the files meet it.
namespace cardvale {

// Code for an open (or the rename that completes a write) refused by the operating system.
int openFailureCode(int error);

// Code for a failed read, write or flush of an open file.
int transferFailureCode(int error);

}  // namespace cardvale
