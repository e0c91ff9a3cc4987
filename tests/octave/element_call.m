function [out, point, integ, out2] = element_call(args, nout)
  % velmat(args{:}) with one or two outputs (out2 is [] for one). velmat writes into the
  % caller's point and integ (args{2} and args{3}): they are handed back as it left them.
  if nout == 2
    [out, out2] = velmat(args{:});
  else
    out = velmat(args{:});
    out2 = [];
  end
  point = args{2};
  integ = args{3};
end
