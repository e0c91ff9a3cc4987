function msg = refusal_message(f)
  % The message with which the call f() is refused; an error of its own when f() succeeds.
  try
    f();
  catch err
    msg = err.message;
    return
  end
  error('refusal_message: the call was not refused');
end
